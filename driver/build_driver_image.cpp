#include "driver/build_driver_image.h"

#include "driver/image_template.h"
#include "driver/place_extended_request.h"

namespace {
uint16_t cellValue(const TableRow& row, int column) { return *(const uint16_t*)row.cells[column]->value(); }

// The filter governs by key order: each entry holds up to the next higher key. So the entries go
// in ascending key order whatever order the rows stand in, and a row that shares its key with an
// earlier one stays behind it, where it governs that key as the later row of the table. The
// table itself, as the editor shows it, is left as it is.
void sortByKey(const IntervalTable& table, uint16_t n, uint32_t* keys, uint8_t* order)
{
    for (uint16_t i = 0; i < n; i++) {
        uint32_t key = diskKeyOfRow(table.rows[i]);
        uint16_t at = i;
        for (; at > 0 && keys[at - 1] > key; at--) {
            keys[at] = keys[at - 1];
            order[at] = order[at - 1];
        }
        keys[at] = key;
        order[at] = (uint8_t)i;
    }
}
}  // namespace

uint16_t buildDriverImage(const IntervalTable& table)
{
    uint16_t n = (uint16_t)table.count;
    if (n > imageWordAt(imageTemplate, tableCapacityField) || n > tableCapacity)
        return 0;
    uint32_t sortedKeys[tableCapacity];
    uint8_t order[tableCapacity];
    sortByKey(table, n, sortedKeys, order);
    uint8_t* modes = imageTemplate + modesAt(n);
    for (uint16_t i = 0; i < n; i++) {
        writeKeyBytes(imageTemplate + keyAt(i), sortedKeys[i]);
        modes[i] = (uint8_t)cellValue(table.rows[order[i]], columnMode);
    }
    setTemplateWord(entryCountField, n);
    return placeExtendedRequest(n);
}
