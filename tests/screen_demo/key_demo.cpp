/*
 * Runs a fixed series of keyboard calls and stores what they return in results, slot by slot.
 */
#include "tests/screen_demo/key_demo.h"

#include "screen/bios_dos.h"
#include "screen/keyboard.h"

void runKeyDemo(uint16_t results[keyDemoResults])
{
    int n = 0;
    flushKeys();
    results[n++] = peekKey();
    // The codes run from 1E61h to 1E70h.
    for (uint16_t i = 0; i < 16; i++)
        results[n++] = pushKey((KeyCode)(0x1E61 + i));
    for (int i = 0; i < 16; i++) {
        KeyCode waiting = peekKey();
        results[n++] = waiting;
        results[n++] = waiting ? readKey() : 0;   // never waits on an empty buffer
    }
    pushKey(0x1E61);
    pushKey(0x0000);
    pushKey(0x3062);
    flushKeys();
    results[n++] = peekKey();
    // FFFFh beforehand shows whether the peek wrote a code at all, 0000h included.
    uint16_t code = 0xFFFF;
    results[n++] = (uint16_t)biosPeekKey(&code);
    results[n++] = code;
    results[n++] = code == 0 ? readKey() : 0xFFFF;
    results[n++] = biosPeekKey(&code) ? readKey() : 0xFFFF;
}
