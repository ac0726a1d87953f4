#include "driver/driver_table.h"

#include "driver/access_mode.h"

namespace {
// 1 when the image holds `code` at `at`; else where names the first byte that differs.
int holdsCode(const uint8_t* image, uint16_t at, const uint8_t* code, uint16_t length, uint16_t* where)
{
    for (uint16_t i = 0; i < length; i++)
        if (image[at + i] != code[i]) {
            *where = (uint16_t)(at + i);
            return 0;
        }
    return 1;
}
}  // namespace

TableReading readDriverTable(const uint8_t* image, DriverTable& table, uint16_t* where)
{
    *where = 0;
    uint16_t n = imageWordAt(image, entryCountField);
    table.count = n;
    if (n < 1 || n > tableCapacity)
        return tableCountOutOfRange;
    const uint8_t* modes = image + modesAt(n);
    for (uint16_t i = 0; i < n; i++) {
        table.entries[i].key = readKeyBytes(image + keyAt(i));
        table.entries[i].mode = modes[i];
        if (modes[i] > largestMode) {
            *where = i;
            return tableNotAMode;
        }
    }
    table.extended = extendedHandlingFor(n, modes);
    uint16_t rule = oneWarningAt(table.extended, n);
    table.oneWarning = rule != 0;
    if (table.extended == extendedByTable &&
        !holdsCode(image, modesEndOf(n), extendedRequestRoutine, extendedRequestLength, where))
        return tableRoutineDiffers;
    if (rule && !holdsCode(image, rule, oneWarningRoutine, oneWarningLength, where))
        return tableRuleDiffers;
    const struct {
        uint16_t field, target;
        TableReading misplaced;
    } jumps[] = {
        {extendedJumpField, extendedTargetOf(table.extended, n), tableJumpMisplaced},
        {warnJumpField, warnTargetOf(table.extended, n), tableWarnJumpMisplaced},
        {stampJumpField, stampTargetOf(table.extended, n), tableStampJumpMisplaced},
    };
    for (const auto& jump : jumps) {
        *where = (uint16_t)(imageWordAt(image, jump.field) + jump.field + 2);
        if (*where != jump.target)
            return jump.misplaced;
    }
    *where = 0;
    table.residentEnd = residentEndOf(table.extended, n);
    return tableRead;
}

EntryCover coverOf(const DriverTable& table, uint16_t i)
{
    const DriverTableEntry* e = table.entries;
    EntryCover cover = {coversUpToNextKey, 0, e[i].key, 0};
    // Entry i > 0 governs from the highest of keys 1..i; entry 0 from the start, or from its own
    // key where nothing lies below it.
    uint32_t highest = i > 0 ? e[1].key : 0;
    for (uint16_t k = 2; k <= i; k++)
        if (e[k].key > highest)
            highest = e[k].key;
    if (i > 0)
        cover.from = highest;
    else if (e[0].key > 1)
        cover.fromTheStart = 1;
    if (i + 1 == table.count) {
        cover.kind = coversToTheEnd;
        return cover;
    }
    cover.upTo = e[i + 1].key;
    uint32_t reached = i > 0 ? highest : e[0].key <= 1 ? e[0].key : 0;
    if (cover.upTo <= reached)
        cover.kind = coversNothing;
    return cover;
}

uint16_t firstEntryOutOfOrder(const DriverTable& table)
{
    for (uint16_t i = 1; i < table.count; i++)
        if (table.entries[i].key < table.entries[i - 1].key)
            return (uint16_t)(i + 1);
    return 0;
}
