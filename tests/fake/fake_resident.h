// The scripted DOS of installation into memory: the emulated PC's memory (screen/host/emulated_pc.h,
// the program segment among it, the interrupt vector table at its start and DOS's lists), every
// installing call recorded in order, and terminate-and-stay-resident thrown as FakeResident
// (tests/fake/fake_dos.h) for the test to catch.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct FakeResidentDos {
    uint16_t programSegment = 0x1234;
    // One line per call, in order: "programSegment", "copy SSSS:OOOO LENGTH",
    // "getVector NN", "setVector NN SSSS:OOOO", "release SSSS", "keep LENGTH", "notice".
    std::vector<std::string> calls;
    // Called by setVector before the vector changes, so a test can see what was stored by then.
    std::function<void(uint8_t number)> onSetVector;

    uint8_t byteAt(uint16_t segmentNumber, uint16_t offset);
    uint16_t wordAt(uint16_t segmentNumber, uint16_t offset);
    void setByte(uint16_t segmentNumber, uint16_t offset, uint8_t value);
    void setWord(uint16_t segmentNumber, uint16_t offset, uint16_t value);
    std::vector<uint8_t> bytes(uint16_t segmentNumber, uint16_t offset, uint32_t length);
    // The interrupt vector table in that memory: segment << 16 | offset.
    uint32_t vector(uint8_t number);
    void setVector(uint8_t number, uint32_t value);
    // Fresh memory for a program at programSegment, and no calls.
    void reset();
};

extern FakeResidentDos fakeResidentDos;
