// The table of a built image as the resident filter reads it: the entries (key and mode), what the
// filter does with the extended disk functions and with a refusal repeated at once, how much of the
// image stays resident, and what
// each entry covers by the filter's scan. Read back from a driver file (--dump) or from a filter
// in memory (DSKWARD.COM /L); the listing (driver/driver_table_listing.h) prints it.
#pragma once

#include <stdint.h>

#include "driver/image_layout.h"
#include "driver/place_extended_request.h"

struct DriverTableEntry {
    uint32_t key;       // DiskKey: drive 31-24, cylinder 23-14, head 13-6, sector 5-0
    uint8_t mode;       // AccessMode 0 to 4
};

// A driver file holds up to 50 entries; the generator's own tables, listed the same way (--list),
// up to their 64 rows.
enum : uint16_t { listedEntryLimit = 64 };

struct DriverTable {
    uint16_t count;                         // 1 to 50 in a driver file
    DriverTableEntry entries[listedEntryLimit];
    ExtendedHandling extended;
    uint8_t oneWarning;                     // 1: the one-warning rule is behind the mode bytes
    uint16_t residentEnd;                   // bytes from the image's start that stay resident
};

// Why an image's table cannot be read; where names the entry or the byte.
enum TableReading : uint8_t {
    tableRead,
    tableCountOutOfRange,       // entry count not 1 to 50
    tableNotAMode,              // where: the entry (from 0) whose mode byte is above 4
    tableRoutineDiffers,        // where: the first byte of the extended-request routine that differs
    tableRuleDiffers,           // where: the first byte of the one-warning rule that differs
    tableJumpMisplaced,         // where: the extended jump's target, not where a build of this table
                                // sends it
    tableWarnJumpMisplaced,     // the same for warnJump (a System interval) ...
    tableStampJumpMisplaced,    // ... and for stampJump (behind the warning screen)
};

// Reads the table of an image: `image` holds at least its bytes up to the end of the table area.
// The extended-request routine and the one-warning rule behind the mode bytes, where a build puts
// them, must be the generator's own, and the three jumps must lead where a build of these modes
// sends them.
TableReading readDriverTable(const uint8_t* image, DriverTable& table, uint16_t* where);

// What entry i covers, by the filter's scan: the entry just before the first key (from the second
// on) above the request governs, so the first one also governs below its own key, one whose next
// key is not above the highest key before it governs nothing, and the last one reaches the end.
enum CoverKind : uint8_t { coversUpToNextKey, coversToTheEnd, coversNothing };
struct EntryCover {
    CoverKind kind;
    uint8_t fromTheStart;       // 1: from the lowest address of all (below key 00000001 there is none)
    uint32_t from;              // else the first key it governs
    uint32_t upTo;              // coversUpToNextKey: the key it governs up to, not including
};
EntryCover coverOf(const DriverTable& table, uint16_t i);

// The first entry (counted from 1) whose key is below the one before it; 0 when the keys ascend.
uint16_t firstEntryOutOfOrder(const DriverTable& table);

// Bytes kept resident as a device driver (the resident part) and as a program (its prefix, the
// resident part and one byte more, before DOS rounds it up to paragraphs).
inline uint16_t deviceResidentBytes(const DriverTable& table) { return table.residentEnd; }
inline uint16_t programResidentBytes(const DriverTable& table) { return (uint16_t)(programOffsetBase + table.residentEnd + 1); }
