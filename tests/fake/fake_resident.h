// The scripted DOS of installation into memory: memory of a few segments (the program segment
// among them), an interrupt vector table, every call recorded in order, and terminate-and-stay-
// resident thrown as FakeResident (tests/fake/fake_dos.h) for the test to catch.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct FakeResidentDos {
    using Segment = std::vector<uint8_t>;   // 65536 bytes, created on first use, zero-filled

    uint16_t programSegment = 0x1234;
    std::map<uint16_t, Segment> memory;
    std::array<uint32_t, 256> vectors{};    // segment << 16 | offset
    // One line per call, in order: "programSegment", "copy SSSS:OOOO LENGTH",
    // "getVector NN", "setVector NN SSSS:OOOO", "release SSSS", "keep LENGTH", "notice".
    std::vector<std::string> calls;
    // Called by setVector before the vector changes, so a test can see what was stored by then.
    std::function<void(uint8_t number)> onSetVector;

    Segment& segment(uint16_t number);
    uint8_t byteAt(uint16_t segmentNumber, uint16_t offset) { return segment(segmentNumber)[offset]; }
    uint16_t wordAt(uint16_t segmentNumber, uint16_t offset);
    void setWord(uint16_t segmentNumber, uint16_t offset, uint16_t value);
    void reset() { *this = FakeResidentDos(); }
};

extern FakeResidentDos fakeResidentDos;
