// Where the extended disk functions (42h read, 43h write) go in a built image: the
// extended-request routine right behind the table's n mode bytes when it fits in the table area's
// unused tail (5n + its length <= 250), so that the table governs them as it governs the classic
// functions; otherwise one of the filter's two fallbacks, which refuse every extended write (after
// the warning) and pass extended reads unless the table holds a Hidden interval or a byte that is
// no mode. The resident size fields then include the routine.
#pragma once

#include <stdint.h>

#include "driver/extended_request.h"

// 1 when a table of n entries leaves room for the routine behind its mode bytes.
inline int extendedRequestFits(uint16_t n) { return n <= largestTableWithExtendedRequest; }

// For the template's table of n entries, its keys and mode bytes written: places the routine or
// chooses the fallback, writes extendedJump, and through setImageSizes keepEnd and breakOffset.
// Returns 782, the length of the driver file. Table bytes behind the routine (or behind the mode
// bytes) keep what an earlier build left there.
uint16_t placeExtendedRequest(uint16_t n);
