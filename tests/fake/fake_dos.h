// The scripted DOS of the unit tests: standard output captured, exit and terminate-and-stay-resident
// turned into exceptions the test catches, the disable-drive service answered from a script.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct FakeExit {
    int status;
};
struct FakeResident {
    uint16_t bytesKept;
    uint8_t status;   // the exit status DOS is handed
};

struct FakeDos {
    std::string output;
    // Characters accepted by standard output before it reports a short write; -1: no limit.
    long outputRoom = -1;
    // The columns a line of standard output may fill (79 on DOS); 0: lines as long as they are.
    uint8_t outputColumns = 0;
    std::vector<uint8_t> disableCalls;
    std::function<int(uint8_t)> disableAnswer = [](uint8_t) { return 1; };
    // Calls of the buffer flush, each noted in disableCalls' order as flushMark.
    int flushes = 0;
    enum : uint8_t { flushMark = 0xFF };

    void reset() { *this = FakeDos(); }
};

extern FakeDos fakeDos;
