// The unit tests' side of holdScreen: the moments where the program lets a message be seen
// without waiting for a key, counted, with a look at the screen as the user would see it then.
#pragma once

#include <functional>

struct FakeScreenHold {
    int holds = 0;
    // Called at every hold, e.g. to read the screen cells.
    std::function<void()> onHold;

    void reset() { *this = FakeScreenHold(); }
};

extern FakeScreenHold fakeScreenHold;
