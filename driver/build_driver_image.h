// Fills the generator's image template from a table: one key and one mode byte per row, the entry
// count and the two size fields.
#pragma once

#include <stdint.h>

#include "driver/disk_key.h"
#include "table/interval_table.h"

// A row's DiskKey (driver/disk_key.h).
inline uint32_t diskKeyOfRow(const TableRow& row)
{
    return diskKey(row.drive.stored, row.cylinder.stored, row.head.stored, row.sector.stored);
}

// 782, the length of the driver file, when built; 0 when the table has more rows than the image
// holds, and then the template is exactly as before. The entries are the rows in ascending key
// order (rows with equal keys in table order), so the file governs every address as the rows say
// whatever order they stand in; the table is not changed. No merging; values cut to their fields'
// widths.
uint16_t buildDriverImage(const IntervalTable& table);
