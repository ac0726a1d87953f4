/*
 * Serves key waits from the typed-ahead buffer first and then from the script; peeking sees the
 * buffer alone, and a push adds to its end.
 */
#include "tests/fake/fake_keyboard.h"

#include <gtest/gtest.h>

#include "screen/bios_dos.h"

FakeKeyboard fakeKeyboard;

uint16_t biosWaitKey()
{
    // Runs before the buffer is looked at, so a key the hook adds can answer this same wait.
    if (fakeKeyboard.onWait)
        fakeKeyboard.onWait();
    uint16_t key;
    if (!fakeKeyboard.buffer.empty()) {
        key = fakeKeyboard.buffer.front();
        fakeKeyboard.buffer.pop_front();
    } else if (!fakeKeyboard.script.empty()) {
        key = fakeKeyboard.script.front();
        fakeKeyboard.script.pop_front();
    } else {
        if (fakeKeyboard.emptyWaits++ == 0)
            ADD_FAILURE() << "the program waits for a key, and the test has none left; answering ESC";
        // The count already includes this wait: twenty empty waits get ESC, the 21st throws.
        if (fakeKeyboard.emptyWaits > FakeKeyboard::emptyWaitLimit)
            throw FakeKeysExhausted{};
        key = FakeKeyboard::escape;
    }
    fakeKeyboard.keysRead.push_back(key);
    return key;
}

int biosPeekKey(uint16_t* keyCode)
{
    if (fakeKeyboard.buffer.empty())
        return 0;
    *keyCode = fakeKeyboard.buffer.front();
    return 1;
}

uint8_t biosPushKey(uint16_t keyCode)
{
    fakeKeyboard.pushes.push_back(keyCode);
    if (fakeKeyboard.buffer.size() >= fakeKeyboard.capacity)
        return 1;
    fakeKeyboard.buffer.push_back(keyCode);
    return 0;
}
