// Faults of the host's files on demand, for the unit tests: the link wraps the platform's
// fileOpenWrite, fileWrite and fileClose, which pass through to the real ones unless a fault is
// set. A full disk shows as a short write, a failing medium as a failed close.
#pragma once

#include <cstdint>

struct FileFaults {
    bool failOpen = false;
    long writeRoom = -1;    // bytes a write may still put into files; -1: no limit
    bool failClose = false;
    int writes = 0;         // fileWrite calls seen
    int closes = 0;         // fileClose calls seen

    void reset() { *this = FileFaults(); }
};

extern FileFaults fileFaults;
