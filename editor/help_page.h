// The help page (F1) and the notice of the two reserved keys (Alt-F3, Ctrl-F3). Both return the
// key they were given, so the dispatch loop goes on.
#pragma once

#include <stdint.h>

#include "screen/keyboard.h"

// Replaces the editor's display with the help page until a key is pressed, then draws it anew.
int16_t showHelp(KeyCode key);
// Names the function the key is reserved for; the notice stays for two keys, nothing changes.
int16_t showReservedNotice(KeyCode key);
