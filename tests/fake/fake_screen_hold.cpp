/*
 * Counts a hold before running the test's hook, without any delay.
 */
#include "tests/fake/fake_screen_hold.h"

#include "screen/bios_dos.h"

FakeScreenHold fakeScreenHold;

void holdScreen()
{
    fakeScreenHold.holds++;
    if (fakeScreenHold.onHold)
        fakeScreenHold.onHold();
}
