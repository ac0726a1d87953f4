#include "driver/build_driver_image.h"

#include "driver/image_template.h"
#include "driver/place_extended_request.h"

namespace {
uint16_t cellValue(const TableRow& row, int column) { return *(const uint16_t*)row.cells[column]->value(); }

// Drive in bits 31-24, cylinder 23-14, head 13-6, sector 5-0; nothing else enters the key.
uint32_t diskKeyOf(const TableRow& row)
{
    return (uint32_t)(cellValue(row, columnDrive) & 0xFF) << 24 |
           (uint32_t)(cellValue(row, columnCylinder) & 0x3FF) << 14 |
           (uint32_t)(cellValue(row, columnHead) & 0xFF) << 6 |
           (uint32_t)(cellValue(row, columnSector) & 0x3F);
}
}  // namespace

uint16_t buildDriverImage(const IntervalTable& table)
{
    uint16_t n = (uint16_t)table.count;
    if (n > templateWord(tableCapacityField))
        return 0;
    uint8_t* keys = imageTemplate + tableArea;
    uint8_t* modes = keys + 4 * n;
    for (uint16_t i = 0; i < n; i++) {
        const TableRow& row = table.rows[i];
        uint32_t key = diskKeyOf(row);
        for (int b = 0; b < 4; b++)
            keys[4 * i + b] = (uint8_t)(key >> (8 * b));
        modes[i] = (uint8_t)cellValue(row, columnMode);
    }
    setTemplateWord(entryCountField, n);
    return placeExtendedRequest(n);
}
