// A driver table as a person reads it, the same from `dskward --dump` and from DSKWARD.COM /L:
// what the filter does with the extended disk functions, the column heads, one line per entry
// (its number, the drive, cylinder, head and sector of its key, its mode, the key, and the
// addresses the filter sends to it), and a line when the keys are out of ascending order.
#pragma once

#include <stdint.h>

#include "driver/driver_table.h"
#include "screen/text_line.h"

void listDriverTable(const DriverTable& table, LineOutput& out);

// A BIOS drive as the listing and the survey's notices name it: "A:", "B:", "HD0" for 80h.
void addDriveName(TextLine& line, uint8_t drive);

// A disk address as the listing writes it: "HD0 12/3/45" (drive, cylinder/head/sector).
void addDiskKey(TextLine& line, uint32_t key);
