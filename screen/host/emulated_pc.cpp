#include "screen/host/emulated_pc.h"

void EmulatedPc::reset(uint16_t programSegment)
{
    memory.assign(0x110000, 0);
    setWord(dosData, listOfLists - 2, firstBlock);
    // NUL: the end of the chain for now, a character device with the NUL bit.
    setWord(dosData, nulDevice, 0xFFFF);
    setWord(dosData, nulDevice + 2, 0xFFFF);
    setWord(dosData, nulDevice + 4, 0x8004);
    const char name[] = "NUL     ";
    for (uint16_t i = 0; i < 8; i++)
        byte(dosData, (uint16_t)(nulDevice + 10 + i)) = (uint8_t)name[i];
    setBlock(firstBlock, 'M', 0, (uint16_t)(programSegment - 1 - firstBlock - 1));
    setBlock((uint16_t)(programSegment - 1), 'Z', programSegment, (uint16_t)(memoryEnd - programSegment));
}

uint16_t EmulatedPc::word(uint16_t segment, uint16_t offset)
{
    return (uint16_t)(byte(segment, offset) | byte(segment, (uint16_t)(offset + 1)) << 8);
}

void EmulatedPc::setWord(uint16_t segment, uint16_t offset, uint16_t value)
{
    byte(segment, offset) = (uint8_t)value;
    byte(segment, (uint16_t)(offset + 1)) = (uint8_t)(value >> 8);
}

void EmulatedPc::setBlock(uint16_t segment, char type, uint16_t owner, uint16_t paragraphs)
{
    byte(segment, 0) = (uint8_t)type;
    setWord(segment, 1, owner);
    setWord(segment, 3, paragraphs);
}

EmulatedPc& emulatedPc()
{
    static EmulatedPc pc;
    return pc;
}
