/*
 * Carries out the program's far memory, interrupt vector and stay-resident calls on the emulated
 * PC's memory, so a test can inspect what an installation left there. The free functions stand in
 * for the platform, and several log themselves in fakeResidentDos.calls. The accessors of
 * FakeResidentDos log nothing, so a test can prepare and read memory without disturbing the
 * recorded order.
 */
#include "tests/fake/fake_resident.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "screen/bios_dos.h"
#include "screen/host/emulated_pc.h"
#include "screen/installation_notice.h"
#include "screen/standard_output.h"
#include "tests/fake/fake_dos.h"

FakeResidentDos fakeResidentDos;

namespace {
std::string hex4(uint16_t value)
{
    // Fixed width and upper case make the recorded lines predictable: 21h is written as 0021.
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
    // The sum is taken in 32 bits so that it cannot wrap itself: at offset FFFFh one byte gives
    // 10000h and passes, two bytes give 10001h and fail.
    if ((uint32_t)offset + length <= 0x10000)
        return true;
    ADD_FAILURE() << "far access at offset " << hex4(offset) << " of " << length << " bytes leaves the segment";
    return false;
}
}  // namespace

uint8_t FakeResidentDos::byteAt(uint16_t segmentNumber, uint16_t offset) { return emulatedPc().byte(segmentNumber, offset); }

uint16_t FakeResidentDos::wordAt(uint16_t segmentNumber, uint16_t offset) { return emulatedPc().word(segmentNumber, offset); }

void FakeResidentDos::setByte(uint16_t segmentNumber, uint16_t offset, uint8_t value)
{
    emulatedPc().byte(segmentNumber, offset) = value;
}

void FakeResidentDos::setWord(uint16_t segmentNumber, uint16_t offset, uint16_t value)
{
    emulatedPc().setWord(segmentNumber, offset, value);
}

std::vector<uint8_t> FakeResidentDos::bytes(uint16_t segmentNumber, uint16_t offset, uint32_t length)
{
    std::vector<uint8_t> copy;
    // Unlike the far functions, this wraps at 64 KB without a failure: from offset FFFFh, the
    // second byte comes from offset 0.
    for (uint32_t i = 0; i < length; i++)
        copy.push_back(emulatedPc().byte(segmentNumber, (uint16_t)(offset + i)));
    return copy;
}

uint32_t FakeResidentDos::vector(uint8_t number)
{
    // A vector takes four bytes, offset word first and segment word second: number 13h has its
    // offset at 0000:004C and its segment at 0000:004E.
    return (uint32_t)wordAt(0, (uint16_t)(4 * number + 2)) << 16 | wordAt(0, (uint16_t)(4 * number));
}

void FakeResidentDos::setVector(uint8_t number, uint32_t value)
{
    setWord(0, (uint16_t)(4 * number), (uint16_t)value);
    setWord(0, (uint16_t)(4 * number + 2), (uint16_t)(value >> 16));
}

void FakeResidentDos::reset()
{
    *this = FakeResidentDos();
    // The assignment above has already put programSegment back to its default, so a value set
    // before reset is lost, and one set after it does not move the memory prepared here.
    emulatedPc().reset(programSegment);
}

uint16_t dosProgramSegment()
{
    fakeResidentDos.calls.push_back("programSegment");
    return fakeResidentDos.programSegment;
}

void farCopyTo(uint16_t segment, uint16_t offset, const uint8_t* source, uint16_t length)
{
    // Logged before the range check, so a refused copy still appears in calls although none of its
    // bytes are stored.
    fakeResidentDos.calls.push_back("copy " + hex4(segment) + ":" + hex4(offset) + " " + std::to_string(length));
    if (!inSegment(offset, length))
        return;
    for (uint16_t i = 0; i < length; i++)
        fakeResidentDos.setByte(segment, (uint16_t)(offset + i), source[i]);
}

// Reads are not recorded: finding what is resident reads memory a lot and changes nothing.
void farCopyFrom(uint16_t segment, uint16_t offset, uint8_t* target, uint16_t length)
{
    if (!inSegment(offset, length))
        return;
    for (uint16_t i = 0; i < length; i++)
        target[i] = fakeResidentDos.byteAt(segment, (uint16_t)(offset + i));
}

uint16_t farReadWord(uint16_t segment, uint16_t offset)
{
    // A word at FFFFh would cross the segment's end; the test fails and the program reads 0.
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
    *segment = (uint16_t)(fakeResidentDos.vector(number) >> 16);
    *offset = (uint16_t)fakeResidentDos.vector(number);
}

void dosSetVector(uint8_t number, uint16_t segment, uint16_t offset)
{
    fakeResidentDos.calls.push_back("setVector " + hex2(number) + " " + hex4(segment) + ":" + hex4(offset));
    // By now the call is logged, but the table still holds the old vector.
    if (fakeResidentDos.onSetVector)
        fakeResidentDos.onSetVector(number);
    fakeResidentDos.setVector(number, (uint32_t)segment << 16 | offset);
}

void dosListOfLists(uint16_t* segment, uint16_t* offset)
{
    *segment = EmulatedPc::dosData;
    *offset = EmulatedPc::listOfLists;
}

// Only recorded: the emulated memory is left as it was.
void dosReleaseBlock(uint16_t segment) { fakeResidentDos.calls.push_back("release " + hex4(segment)); }

void dosKeepResident(uint16_t bytesKept, uint8_t status)
{
    fakeResidentDos.calls.push_back("keep " + std::to_string(bytesKept));
    // The DOS service does not return to its caller, so the throw keeps the code after the call
    // from running.
    throw FakeResident{bytesKept, status};
}

// The scripted platform stands for DOS, where the installation notice is shown.
void announceInstallation(const char* notice, const char* protection)
{
    fakeResidentDos.calls.push_back("notice");
    writeLine(notice);
    writeLine(protection);
}
