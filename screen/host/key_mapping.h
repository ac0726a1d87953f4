// Terminal input bytes to the key codes of the BIOS keyboard service (scan code high, character
// low), as a US keyboard under DOS reports them.
#pragma once

#include <stdint.h>

// How long a lone ESC waits for the rest of an escape sequence before it counts as the ESC key.
enum { escapeDelayMilliseconds = 50 };

// Decodes the first key of bytes[0 .. length). Returns the number of bytes it took, with *key the
// key code, or 0 for bytes that make no key the editor knows (they are dropped). Returns 0 when
// the bytes may be the start of a longer sequence: call again with more bytes, or with
// inputPaused set once the escape delay has passed without more.
int decodeTerminalKey(const uint8_t* bytes, int length, int inputPaused, uint16_t* key);
