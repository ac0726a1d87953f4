// A switch on the free store of the unit tests: nothrow array allocations (the core's
// new (std::nothrow) T[n]) can be made to fail from a chosen call on. Everything else allocates
// as usual, and with the switch off so do these.
#pragma once

struct FakeMemory {
    // Nothrow array allocations made since the last reset.
    long calls = 0;
    // The first call (1-based) that fails; 0: none fails.
    long failFrom = 0;
    // When set, only that one call fails and the later ones succeed again.
    bool failOnce = false;

    void reset() { *this = FakeMemory(); }
};

extern FakeMemory fakeMemory;
