// The attributes of the editor's screen (background in the high nibble, foreground in the low).
#pragma once

#include <stdint.h>

enum ScreenColour : uint8_t {
    screenColour = 0x3F,      // white on cyan: screenWindow's base
    captionColour = 0x71,     // blue on light grey: row captions
    keyNameColour = 0x36,     // brown on cyan: key names in the key bar
    keyCaptionColour = 0x38,  // dark grey on cyan: key captions in the key bar
    logoBorderColour = 0x7E,  // yellow on light grey
    logoTextColour = 0x7F,    // white on light grey
    noticeColour = 0x4E,      // yellow on red: the survey's notice of what it had no room for
    cellColour = 0x0B,        // light cyan on black: cell texts; key names in the hint line
    cursorBoxColour = 0x70,   // black on light grey: the double frame around the current cell
    hintKeyColour = 0x0E,     // yellow on black: keys and kind names in the hint line
    hintValueColour = 0x0C,   // light red on black: the value in the hint line
    hintTextColour = 0x07,    // light grey on black: explanations, and the blanked hint line
    hintNoEditColour = 0x0F,  // white on black: "NO" and "EDIT"
};
