// The bytes of the resident image that are not the assembler's: what a build writes into the
// template, what an activation writes into the copy that becomes resident, and what the filter
// itself changes while it runs. Every other byte is the template's own in every driver file and in
// every resident copy (as far as it stays resident): that is how --dump knows a driver file and how
// the search of memory knows our filters. Whoever gives a build, an activation or the filter a new
// byte to write names it here, and both follow.
#pragma once

#include <stdint.h>

enum ImageWriter : uint8_t {
    writtenByBuild = 1,         // the table, the entry count, the three patched jumps, the size fields
    writtenByInstall = 2,       // the saved vector: every activation path (a file may hold any)
    writtenByDeviceInit = 4,    // the device header as INIT and DOS leave it in memory
    writtenAtRunTime = 8,       // state the resident filter keeps: the one-warning rule's
};

struct ImageRegion {
    uint16_t offset;            // file offset
    uint16_t length;
    uint8_t writers;            // ImageWriter bits
};

// 1 when byte `offset` of an image lies in a region that one of `writers` writes.
int writtenBy(uint16_t offset, uint8_t writers);
