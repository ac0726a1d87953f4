// Where the extended disk functions (42h read, 43h write) go in a built image: the
// extended-request routine right behind the table's n mode bytes when it fits in the table area's
// unused tail (5n + its length <= 250), so that the table governs them as it governs the classic
// functions; otherwise one of the filter's two fallbacks, which refuse every extended write (after
// the warning) and pass extended reads unless the table holds a Hidden interval or a byte that is
// no mode. The resident size fields then include the routine.
//
// The builder's choice is made here alone, and so is what follows from it (where the jump leads,
// where the resident part ends): --dump and the search of memory read built images back by it.
#pragma once

#include <stdint.h>

#include "driver/extended_request.h"

// 1 when a table of n entries leaves room for the routine behind its mode bytes.
inline int extendedRequestFits(uint16_t n) { return n <= largestTableWithExtendedRequest; }

enum ExtendedHandling : uint8_t {
    extendedByTable,                // the routine behind the mode bytes
    extendedWritesRefused,          // fallback: 43h warned and refused, 42h passes
    extendedReadsAndWritesRefused,  // fallback: 42h refused too (a Hidden interval, or no mode)
};

// What a build gives a table of n entries with these mode bytes.
ExtendedHandling extendedHandlingFor(uint16_t n, const uint8_t* modes);

// The file offset the image's extended jump leads to for that handling.
uint16_t extendedTargetOf(ExtendedHandling handling, uint16_t n);

// The file offset of the first byte behind the resident part: the mode bytes' end, and the routine
// behind them where it is there.
uint16_t residentEndOf(ExtendedHandling handling, uint16_t n);

// For the template's table of n entries, its keys and mode bytes written: places the routine or
// chooses the fallback, writes extendedJump, and through setImageSizes keepEnd and breakOffset.
// Returns 782, the length of the driver file. Table bytes behind the routine (or behind the mode
// bytes) keep what an earlier build left there.
uint16_t placeExtendedRequest(uint16_t n);
