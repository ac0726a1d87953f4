// The memory of the PC that the Linux build emulates: the megabyte real mode addresses, and the
// 64 KB above it that a segment near the top reaches, with the interrupt vector table at its start
// and DOS's structures as a DOS leaves them for the program it runs: the list of lists with the
// NUL device at the head of the device chain, and the memory control blocks (free memory, then the
// program's own block up to the end of conventional memory). Every vector reads 0:0 and nothing is
// resident; the unit tests load filters into it as DOS would.
#pragma once

#include <cstdint>
#include <vector>

struct EmulatedPc {
    enum : uint16_t {
        dosData = 0x0070,           // DOS's own data, with the list of lists at dosData:listOfLists
        listOfLists = 0x0026,
        nulDevice = listOfLists + 0x22,
        firstBlock = 0x0400,        // the first memory control block
        memoryEnd = 0xA000,         // conventional memory ends here
        hostProgram = 0x0800,       // where the Linux build's program runs
    };

    std::vector<uint8_t> memory;

    EmulatedPc() { reset(hostProgram); }
    // An empty machine whose program runs with its prefix at programSegment (above firstBlock + 1).
    void reset(uint16_t programSegment);

    uint8_t& byte(uint16_t segment, uint16_t offset) { return memory[(uint32_t)segment * 16 + offset]; }
    // Little-endian words; the offset wraps within the segment, as in real mode.
    uint16_t word(uint16_t segment, uint16_t offset);
    void setWord(uint16_t segment, uint16_t offset, uint16_t value);
    // A memory control block: type 'M' or 'Z', owner (0 free), size in paragraphs.
    void setBlock(uint16_t segment, char type, uint16_t owner, uint16_t paragraphs);
};

EmulatedPc& emulatedPc();
