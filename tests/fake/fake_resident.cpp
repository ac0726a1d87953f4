#include "tests/fake/fake_resident.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "screen/bios_dos.h"
#include "screen/installation_notice.h"
#include "screen/standard_output.h"
#include "tests/fake/fake_dos.h"

FakeResidentDos fakeResidentDos;

namespace {
std::string hex4(uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

std::string hex2(uint8_t value)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// A far access must stay inside its 64 KB segment; wrapping around would hide a wrong offset.
bool inSegment(uint16_t offset, uint32_t length)
{
    if ((uint32_t)offset + length <= 0x10000)
        return true;
    ADD_FAILURE() << "far access at offset " << hex4(offset) << " of " << length << " bytes leaves the segment";
    return false;
}
}  // namespace

FakeResidentDos::Segment& FakeResidentDos::segment(uint16_t number)
{
    Segment& s = memory[number];
    if (s.empty())
        s.assign(0x10000, 0);
    return s;
}

uint16_t FakeResidentDos::wordAt(uint16_t segmentNumber, uint16_t offset)
{
    Segment& s = segment(segmentNumber);
    return (uint16_t)(s[offset] | s[(uint16_t)(offset + 1)] << 8);
}

void FakeResidentDos::setWord(uint16_t segmentNumber, uint16_t offset, uint16_t value)
{
    Segment& s = segment(segmentNumber);
    s[offset] = (uint8_t)value;
    s[(uint16_t)(offset + 1)] = (uint8_t)(value >> 8);
}

uint16_t dosProgramSegment()
{
    fakeResidentDos.calls.push_back("programSegment");
    return fakeResidentDos.programSegment;
}

void farCopyTo(uint16_t segment, uint16_t offset, const uint8_t* source, uint16_t length)
{
    fakeResidentDos.calls.push_back("copy " + hex4(segment) + ":" + hex4(offset) + " " + std::to_string(length));
    if (!inSegment(offset, length))
        return;
    FakeResidentDos::Segment& s = fakeResidentDos.segment(segment);
    for (uint16_t i = 0; i < length; i++)
        s[offset + i] = source[i];
}

uint16_t farReadWord(uint16_t segment, uint16_t offset)
{
    if (!inSegment(offset, 2))
        return 0;
    return fakeResidentDos.wordAt(segment, offset);
}

void farWriteWord(uint16_t segment, uint16_t offset, uint16_t value)
{
    if (inSegment(offset, 2))
        fakeResidentDos.setWord(segment, offset, value);
}

void dosGetVector(uint8_t number, uint16_t* segment, uint16_t* offset)
{
    fakeResidentDos.calls.push_back("getVector " + hex2(number));
    *segment = (uint16_t)(fakeResidentDos.vectors[number] >> 16);
    *offset = (uint16_t)fakeResidentDos.vectors[number];
}

void dosSetVector(uint8_t number, uint16_t segment, uint16_t offset)
{
    fakeResidentDos.calls.push_back("setVector " + hex2(number) + " " + hex4(segment) + ":" + hex4(offset));
    if (fakeResidentDos.onSetVector)
        fakeResidentDos.onSetVector(number);
    fakeResidentDos.vectors[number] = (uint32_t)segment << 16 | offset;
}

void dosReleaseBlock(uint16_t segment) { fakeResidentDos.calls.push_back("release " + hex4(segment)); }

void dosKeepResident(uint16_t bytesKept, uint8_t status)
{
    fakeResidentDos.calls.push_back("keep " + std::to_string(bytesKept));
    throw FakeResident{bytesKept, status};
}

// The scripted platform stands for DOS, where the installation notice is shown.
void announceInstallation(const char* notice, const char* protection)
{
    fakeResidentDos.calls.push_back("notice");
    writeLine(notice);
    writeLine(protection);
}
