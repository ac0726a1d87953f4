// Fills the generator's image template from a table: one key and one mode byte per row, the entry
// count and the two size fields.
#pragma once

#include <stdint.h>

#include "table/interval_table.h"

// 782, the length of the driver file, when built; 0 when the table has more rows than the image
// holds, and then the template is exactly as before. Rows go in as they stand: no sorting, no
// merging, values cut to their fields' widths.
uint16_t buildDriverImage(const IntervalTable& table);
