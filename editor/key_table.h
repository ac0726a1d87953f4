// The editor's key map and the loop that hands each key to its handler.
#pragma once

#include <stdint.h>

#include "screen/keyboard.h"

// One key range (inclusive, compared unsigned) and its handler. A handler's result of 0 ends the
// dispatch loop; any other value lets it read the next key.
struct KeyBinding {
    uint16_t low;
    uint16_t high;
    int16_t (*handler)(uint16_t key);
};

enum { keyTableLength = 20 };
// In match order: the first binding whose range holds the key wins; the last spans every code.
extern const KeyBinding keyTable[keyTableLength];

// Reads keys and calls their handlers until one returns 0; keys typed while a handler worked are
// dropped. Returns the last key read.
KeyCode dispatchKeys(const KeyBinding* table, int16_t count);
