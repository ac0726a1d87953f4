// The fixed furniture of the editor's screen: row captions, key bar and logo box, all drawn into
// screenWindow.
#pragma once

#include "screen/text_window.h"

// Clears screenWindow and draws the key bar, the logo and the captions of the current view.
void drawScreenFrame();
// The logo box, 10 columns by 3 rows, its top-left cell at the given inner position of screenWindow.
void drawLogo(CursorPosition position);
