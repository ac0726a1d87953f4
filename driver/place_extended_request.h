// What goes behind the table's n mode bytes in a built image, and where the filter's three patched
// jumps lead. First the extended-request routine, when it fits in the table area's unused tail
// (5n + its length <= 250), so that the table governs the extended disk functions (42h, 43h) as it
// governs the classic ones; otherwise extendedJump leads to one of the filter's two fallbacks,
// which refuse every extended write (after the warning) and pass extended reads unless the table
// holds a Hidden interval or a byte that is no mode. Then the one-warning rule, behind the routine
// (or behind the mode bytes without it) when it fits too: warnJump and stampJump lead into it, and
// otherwise on to the warning screen and to refuse. The resident size fields include both.
//
// The builder's choices are made here alone, and so is what follows from them (where the jumps
// lead, where the resident part ends): --dump reads built images back by them.
#pragma once

#include <stdint.h>

#include "driver/extended_request.h"
#include "driver/one_warning.h"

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

// The file offset of the one-warning rule in an image of n entries with that handling, or 0 when
// there is no room for it.
uint16_t oneWarningAt(ExtendedHandling handling, uint16_t n);

// The largest tables that get the one-warning rule: behind the routine, and without it.
enum : uint16_t {
    largestTableWithOneWarning = (tableAreaLength - extendedRequestLength - oneWarningLength) / tableEntryLength,
    largestTableWithOneWarningAlone = (tableAreaLength - oneWarningLength) / tableEntryLength,
};

// The file offsets warnJump and stampJump lead to in that image.
uint16_t warnTargetOf(ExtendedHandling handling, uint16_t n);
uint16_t stampTargetOf(ExtendedHandling handling, uint16_t n);

// The file offset of the first byte behind the resident part: the mode bytes' end, and what the
// builder placed behind them.
uint16_t residentEndOf(ExtendedHandling handling, uint16_t n);

// For the template's table of n entries, its keys and mode bytes written: places the routine and
// the rule or chooses the fallbacks, writes the three jumps, and through setImageSizes keepEnd and
// breakOffset. Returns 782, the length of the driver file. Table bytes behind what it placed keep
// what an earlier build left there.
uint16_t placeExtendedRequest(uint16_t n);
