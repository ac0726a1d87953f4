// Fills the generator's image template from a table: one key and one mode byte per row, the entry
// count and the two size fields.
#pragma once

#include <stdint.h>

#include "table/interval_table.h"

// A row's DiskKey: drive in bits 31-24, cylinder 23-14, head 13-6, sector 5-0; each value cut to
// its field's width, nothing else enters the key.
inline uint32_t diskKeyOfRow(const TableRow& row)
{
    return (uint32_t)(row.drive.stored & 0xFF) << 24 | (uint32_t)(row.cylinder.stored & 0x3FF) << 14 |
           (uint32_t)(row.head.stored & 0xFF) << 6 | (uint32_t)(row.sector.stored & 0x3F);
}

// 782, the length of the driver file, when built; 0 when the table has more rows than the image
// holds, and then the template is exactly as before. The entries are the rows in ascending key
// order (rows with equal keys in table order), so the file governs every address as the rows say
// whatever order they stand in; the table is not changed. No merging; values cut to their fields'
// widths.
uint16_t buildDriverImage(const IntervalTable& table);
