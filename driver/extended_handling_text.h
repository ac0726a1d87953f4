// What a built filter does with the extended disk functions (42h, 43h), which DOS uses on LBA
// partitions and disks beyond 8 GB, in the words of each place that says it: the command line
// after installing (and the Linux build after writing a driver file), the listing of a driver
// table (--dump, --list, /L), and the driver file dialog.
#pragma once

#include <stdint.h>

#include "driver/driver_table.h"
#include "screen/text_line.h"

// "Extended disk functions: checked by the table." for a table of n entries that leaves room for
// the routine, "Extended disk functions: writes refused, the table is too long." otherwise.
const char* extendedHandlingSentence(uint16_t n);

// "extended functions: checked by the table", or "all extended writes refused: table of N rows is
// over 32" (and the reads with a Hidden interval).
void addExtendedHandling(TextLine& line, const DriverTable& table);

// The dialog's line above the name for a table without the routine: " Extended writes refused:
// over 32 rows".
extern const char* const extendedWritesRefusedLine;
