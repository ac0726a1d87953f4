// The four key operations over the BIOS keyboard service; the type-ahead buffer is the only queue.
#include "screen/keyboard.h"

#include "screen/bios_dos.h"

KeyCode readKey() { return biosWaitKey(); }

KeyCode peekKey()
{
    uint16_t key = 0;
    return biosPeekKey(&key) ? key : 0;
}

// A waiting 0000h looks like an empty buffer, so the loop stops in front of it.
int flushKeys()
{
    while (peekKey() != 0)
        readKey();
    return 0;
}

uint8_t pushKey(KeyCode key) { return biosPushKey(key); }
