// Keyboard input over the BIOS keyboard service. The only queue is the BIOS type-ahead buffer.
#pragma once

#include <stdint.h>

typedef uint16_t KeyCode;   // scan code high, character low

// Key codes the programs compare against, whole (scan code and character together).
enum : KeyCode {
    keyEnter = 0x1C0D, keyEscape = 0x011B, keyBackspace = 0x0E08, keySpace = 0x3920,
    keyF1 = 0x3B00, keyF2 = 0x3C00, keyF7 = 0x4100, keyF8 = 0x4200, keyF9 = 0x4300,
    keyUp = 0x4800, keyDown = 0x5000, keyLeft = 0x4B00, keyRight = 0x4D00,
    keyHome = 0x4700, keyEnd = 0x4F00, keyInsert = 0x5200, keyDelete = 0x5300,
    keyCtrlF3 = 0x6000, keyAltF3 = 0x6A00, keyAltX = 0x2D00, keyCtrlC = 0x2E03,
};

KeyCode readKey();              // waits; the oldest key, removed
KeyCode peekKey();              // the oldest key, left waiting; 0 when none waits
int flushKeys();                // drops waiting keys up to the first 0000h; returns 0
uint8_t pushKey(KeyCode key);   // appends at the tail; 0 stored, 1 buffer full
