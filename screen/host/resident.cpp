// The resident primitives on a Linux host, over the emulated PC's memory (screen/host/emulated_pc.h):
// the program runs at segment 0800h, the vector table holds no handlers (every vector reads 0:0),
// nothing is resident, and nothing can be made resident: terminate-and-stay-resident refuses.
#include <cstdio>
#include <cstdlib>

#include "screen/bios_dos.h"
#include "screen/host/emulated_pc.h"

namespace {
enum : uint16_t { hostProgramSegment = EmulatedPc::hostProgram };

EmulatedPc& pc() { return emulatedPc(); }
}  // namespace

uint16_t dosProgramSegment() { return hostProgramSegment; }

void farCopyTo(uint16_t segment, uint16_t offset, const uint8_t* source, uint16_t length)
{
    for (uint16_t i = 0; i < length; i++)
        pc().byte(segment, (uint16_t)(offset + i)) = source[i];
}

void farCopyFrom(uint16_t segment, uint16_t offset, uint8_t* target, uint16_t length)
{
    for (uint16_t i = 0; i < length; i++)
        target[i] = pc().byte(segment, (uint16_t)(offset + i));
}

uint16_t farReadWord(uint16_t segment, uint16_t offset) { return pc().word(segment, offset); }

void farWriteWord(uint16_t segment, uint16_t offset, uint16_t value) { pc().setWord(segment, offset, value); }

void dosGetVector(uint8_t number, uint16_t* segment, uint16_t* offset)
{
    *offset = pc().word(0, (uint16_t)(4 * number));
    *segment = pc().word(0, (uint16_t)(4 * number + 2));
}

void dosSetVector(uint8_t number, uint16_t segment, uint16_t offset)
{
    pc().setWord(0, (uint16_t)(4 * number), offset);
    pc().setWord(0, (uint16_t)(4 * number + 2), segment);
}

void dosListOfLists(uint16_t* segment, uint16_t* offset)
{
    *segment = EmulatedPc::dosData;
    *offset = EmulatedPc::listOfLists;
}

void dosReleaseBlock(uint16_t) {}

// The front end writes driver files itself (--save); a program on Linux stays resident nowhere.
void dosKeepResident(uint16_t, uint8_t)
{
    std::fflush(stdout);
    std::fprintf(stderr, "dskward: the emulated PC keeps nothing resident\n");
    std::exit(1);
}
