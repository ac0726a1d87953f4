// One fixed run of window operations, built for DOS and for Linux alike, so that the text memory
// it leaves behind can be compared between the two screens cell for cell.
#pragma once

#include <stdint.h>

// Fills the screen with a pattern, then opens, frames, writes, scrolls, moves and closes windows.
void runWindowDemo();
