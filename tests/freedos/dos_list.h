// What DOSLIST.COM wrote: the interrupt 13h vector, DOS's device chain and its memory control
// blocks (tests/freedos/probes/doslist.asm gives the lines).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/expected_driver_file.h"

struct DosDevice {
    uint16_t segment, offset, attributes;
    std::string name;   // 8 characters, "." for a byte that is not printable
};

struct DosBlock {
    uint16_t segment;
    char type;          // M or Z; for a sub-block of DOS's data, its kind (D: a device driver)
    uint16_t owner, paragraphs;
    std::string name;
    bool inside;        // a sub-block of DOS's data block
};

struct DosList {
    uint16_t vectorSegment = 0, vectorOffset = 0;
    std::vector<DosDevice> devices;
    std::vector<DosBlock> blocks;
    bool complete = false;   // the vector line and a last block (Z) were there

    const DosBlock* blockAt(uint16_t segment) const
    {
        for (const DosBlock& b : blocks)
            if (b.segment == segment)
                return &b;
        return nullptr;
    }
};

inline DosList parseDosList(const std::string& text)
{
    DosList list;
    std::istringstream in(text);
    std::string line;
    bool vector = false;
    auto hex = [](const std::string& s, size_t at) { return (uint16_t)std::strtoul(s.substr(at, 4).c_str(), nullptr, 16); };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() == 13 && line.compare(0, 4, "I13 ") == 0) {
            list.vectorSegment = hex(line, 4);
            list.vectorOffset = hex(line, 9);
            vector = true;
        } else if (line.size() == 27 && line.compare(0, 4, "DEV ") == 0) {
            list.devices.push_back({hex(line, 4), hex(line, 9), hex(line, 14), line.substr(19, 8)});
        } else if (line.size() == 29 && (line.compare(0, 4, "MCB ") == 0 || line.compare(0, 4, "SUB ") == 0)) {
            list.blocks.push_back({hex(line, 4), line[9], hex(line, 11), hex(line, 16), line.substr(21, 8), line[0] == 'S'});
            if (line[0] == 'M' && line[9] == 'Z')
                list.complete = vector;
        }
    }
    return list;
}

// A filter that stays resident as a program (a driver file run as one, or DSKWARD.COM's
// installation) with a table of `rows` entries: the interrupt 13h vector at offset 0115h of the
// program's own segment, whose block belongs to it and holds its 256-byte prefix and the image's
// resident part (through the last mode byte, or the extended-request routine behind them) and one
// byte more, in whole paragraphs; its environment is given back, so no other block belongs to it.
inline void expectResidentProgram(const DosList& list, unsigned rows, const std::string& text)
{
    ASSERT_TRUE(list.complete) << text;
    EXPECT_EQ(list.vectorOffset, 0x0115) << text;
    const uint16_t program = list.vectorSegment;
    const DosBlock* block = list.blockAt((uint16_t)(program - 1));
    ASSERT_TRUE(block && !block->inside) << text;
    EXPECT_EQ(block->owner, program) << text;
    EXPECT_EQ(block->paragraphs, (256 + residentImageBytes(rows) + 1 + 15) / 16) << text;
    for (const DosBlock& b : list.blocks) {
        if (&b != block) {
            EXPECT_NE(b.owner, program) << text;
        }
    }
}
