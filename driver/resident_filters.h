// The protectors of ours that are resident: found from the interrupt 13h vector, following each
// filter's saved vector while the handler there is ours, and in DOS's memory (the device chain and
// the memory control blocks), so that one behind a handler that is not ours is found too.
//
// A handler is ours when it is the filter's entry (offset 0115h) of an image whose bytes that no
// build, activation or run changes are the template's own, from the device header up to the
// table, and whose table reads as a build writes it. A protector of another version of the
// generator is therefore not ours.
#pragma once

#include <stdint.h>

#include "driver/driver_table.h"

enum LoadedAs : uint8_t { loadedAsProgram, loadedAsDevice };

struct ResidentFilter {
    uint16_t segment;       // the filter's segment, where the image's program offsets hold
    LoadedAs loadedAs;      // device: INIT has pointed the header's routine offsets at the far return
    uint8_t reached;        // 1: interrupt 13h reaches it through filters of ours alone
};

struct ResidentFilters {
    enum { capacity = 16 };
    ResidentFilter filters[capacity];   // the reached ones nearest first, then the others
    uint8_t count = 0;
    uint8_t reachedCount = 0;
    // The first handler on the way from the vector that is not ours.
    uint16_t foreignSegment = 0, foreignOffset = 0;
};

// Looks for every filter of ours in memory. Reads memory only.
void findResidentFilters(ResidentFilters& found);

// The table of a found filter, as it stands in memory.
void readResidentTable(const ResidentFilter& filter, DriverTable& table);

// 1 when the filter's resident part is byte for byte the template as just built (its table, its
// entry count, its extended part), apart from what an activation or the running filter writes.
int residentMatchesTemplate(const ResidentFilter& filter);

// The segment users see: a program's own (its prefix's), a device driver's load segment.
inline uint16_t shownSegment(const ResidentFilter& filter)
{
    return filter.loadedAs == loadedAsDevice ? (uint16_t)(filter.segment + prefixParagraphs) : filter.segment;
}
