// The scripted keyboard of the unit tests, behind the BIOS keyboard service.
//
// Two sources of keys, as a user makes them:
//   buffer - keys typed ahead, already waiting in the type-ahead buffer (seen by peek and flush);
//   script - keys typed one at a time, each only when the program waits on an empty buffer.
// So a key loop that flushes after every command still gets every scripted key, while keys put in
// the buffer show what typing ahead does. A wait with both empty fails the test and answers ESC;
// a program that keeps waiting after that is stopped by FakeKeysExhausted.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

struct FakeKeysExhausted {};

struct FakeKeyboard {
    enum : uint16_t { escape = 0x011B };
    enum { emptyWaitLimit = 20 };

    std::deque<uint16_t> buffer;
    std::deque<uint16_t> script;
    size_t capacity = 15;               // of the type-ahead buffer, as on the host
    std::vector<uint16_t> keysRead;     // every code a wait returned, in order
    std::vector<uint16_t> pushes;       // every code pushed, stored or not, in order
    int emptyWaits = 0;                 // waits that found no key at all
    // Called at every wait before a key is taken, e.g. to look at the screen the user sees.
    std::function<void()> onWait;

    void type(std::initializer_list<uint16_t> keys) { script.insert(script.end(), keys); }
    void typeAhead(std::initializer_list<uint16_t> keys) { buffer.insert(buffer.end(), keys); }
    void reset() { *this = FakeKeyboard(); }
};

extern FakeKeyboard fakeKeyboard;
