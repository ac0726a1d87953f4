#include "linux/json_table_reading.h"

#include "driver/access_mode.h"
#include "driver/driver_table_listing.h"
#include "driver/image_layout.h"
#include "screen/host/shown_name.h"

namespace {
// A value from the file, as a fault names it: strings in quotes, numbers as they are.
std::string shownValue(const JsonValue& value)
{
    if (value.kind == JsonValue::text)
        return quotedName(value.string);
    if (value.kind == JsonValue::decimal)
        return value.string;
    std::string text = jsonText(value);
    return text.substr(0, text.size() - 1);
}

std::string rowName(size_t i) { return "row " + std::to_string(i + 1); }

// 1 with the key of eight hexadecimal digits.
int readKey(const JsonValue* value, uint32_t& key)
{
    if (!value || value->kind != JsonValue::text || value->string.size() != 8)
        return 0;
    key = 0;
    for (char c : value->string) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return 0;
        key = key << 4 | (uint32_t)digit;
    }
    return 1;
}

// 1 with the mode named ("Read") or given by its code (1).
int readMode(const JsonValue* value, uint8_t& mode)
{
    if (value && value->kind == JsonValue::number && value->integer >= 0 && value->integer <= largestMode) {
        mode = (uint8_t)value->integer;
        return 1;
    }
    for (uint8_t m = 0; value && value->kind == JsonValue::text && m <= largestMode; m++)
        if (value->string == accessModeName(m)) {
            mode = m;
            return 1;
        }
    return 0;
}
}  // namespace

int readJsonTable(const JsonValue& document, DriverTable& table, std::vector<std::string>& faults)
{
    faults.clear();
    const JsonValue* top = document.kind == JsonValue::object ? document.member("drivertable") : nullptr;
    const JsonValue* rows = top && top->kind == JsonValue::object ? top->member("rows") : nullptr;
    if (!top || top->kind != JsonValue::object) {
        faults.push_back("no \"drivertable\" object at its top, as --dump --json writes one");
        return 0;
    }
    if (!rows || rows->kind != JsonValue::array) {
        faults.push_back("its \"drivertable\" holds no \"rows\" array");
        return 0;
    }
    const size_t count = rows->items.size(), capacity = tableCapacity;
    if (count < 1 || count > capacity)
        faults.push_back("its table has " + std::to_string(count) + (count == 1 ? " row" : " rows") +
                         ", a driver file holds 1 to " + std::to_string(capacity));
    table.count = (uint16_t)(count < capacity ? count : capacity);
    uint32_t before = 0;
    int keyBefore = 0;
    for (size_t i = 0; i < count; i++) {
        const JsonValue& row = rows->items[i];
        if (row.kind != JsonValue::object) {
            faults.push_back(rowName(i) + " is not an object with a \"key\" and a \"mode\"");
            keyBefore = 0;
            continue;
        }
        uint32_t key = 0;
        uint8_t mode = 0;
        const JsonValue* keyValue = row.member("key");
        const JsonValue* modeValue = row.member("mode");
        int keyRead = readKey(keyValue, key);
        if (!keyValue)
            faults.push_back(rowName(i) + " has no \"key\"");
        else if (!keyRead)
            faults.push_back(rowName(i) + ": its key " + shownValue(*keyValue) +
                             " is no disk key of 8 hexadecimal digits (as \"80000042\")");
        else if (keyBefore && key <= before)
            faults.push_back(rowName(i) + ": its key " + shownValue(*keyValue) +
                             " is not above the key before it; a driver file's keys ascend");
        if (!modeValue)
            faults.push_back(rowName(i) + " has no \"mode\"");
        else if (!readMode(modeValue, mode))
            faults.push_back(rowName(i) + ": its mode " + shownValue(*modeValue) +
                             " is no mode (Write, Read, System, Hidden, Ignore, or their codes 0 to 4)");
        keyBefore = keyRead;
        before = key;
        if (i < table.count)
            table.entries[i] = DriverTableEntry{key, mode};
    }
    return faults.empty();
}
