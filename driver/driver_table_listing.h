// A driver table as a person reads it, the same from `dskward --dump` and from DSKWARD.COM /L:
// what the filter does with the extended disk functions and with a refusal repeated at once, the
// column heads, one line per entry
// (its number, the drive, cylinder, head and sector of its key, its mode, the key, and the
// addresses the filter sends to it), and a line when the keys are out of ascending order.
#pragma once

#include <stdint.h>

#include "driver/driver_table.h"
#include "screen/text_line.h"

void listDriverTable(const DriverTable& table, LineOutput& out);

// An entry's columns from the drive on, as its line in the listing has them behind its number:
// "HD0      0     0    1  System  80000001   HD0 0/0/1      up to HD0 0/1/2".
void addEntryColumns(TextLine& line, const DriverTable& table, uint16_t i);

// A BIOS drive as the listing and the survey's notices name it: "A:", "B:", "HD0" for 80h.
void addDriveName(TextLine& line, uint8_t drive);

// What the filter does with a refusal repeated at once (the one-warning rule): "a refusal repeated
// at once: no second warning", or "a refusal repeated: the warning every time, table of N rows is
// over M" where the table leaves no room for the rule.
void addOneWarning(TextLine& line, const DriverTable& table);

// "Write", "Read", "System", "Hidden", "Ignore".
const char* accessModeName(uint8_t mode);

// A disk address as the listing writes it: "HD0 12/3/45" (drive, cylinder/head/sector).
void addDiskKey(TextLine& line, uint32_t key);
