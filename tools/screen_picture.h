// Pictures of the 80 x 25 text screen: the cells (code page 866 character and attribute, as in the
// colour text buffer at B800h) drawn with an 8 x 16 console font in the 16 VGA text colours and
// written as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/png_file.h"

enum { pictureColumns = 80, pictureRows = 25, glyphWidth = 8, glyphHeight = 16 };

// What the picture shows: the cells in text-buffer order (character low byte, attribute high
// byte, index row * 80 + column) and the hardware cursor, or a row of -1 for none.
struct ScreenCells {
    uint16_t cells[pictureColumns * pictureRows];
    int cursorRow = -1;
    int cursorColumn = 0;
};

// A screen dump file holds the 2000 cells as 4000 bytes (character, then attribute), optionally
// followed by two bytes: cursor row and cursor column (a row of FFh: no cursor).
int readScreenDump(const std::string& path, ScreenCells& screen, std::string& error);
int writeScreenDump(const std::string& path, const ScreenCells& screen);

// The glyphs of the 256 code page 866 characters, 16 rows of 8 pixels each, bit 7 leftmost.
struct ConsoleFont {
    uint8_t glyphs[256][glyphHeight];
};

// The font this project draws with: the VGA font of Debian's console-setup-linux package, whose
// glyphs cover all of code page 866.
extern const char* const defaultConsoleFont;

// Loads a PSF1 or PSF2 font (gzip-compressed or not) of 8 x 16 glyphs. With a Unicode table the
// glyphs are picked by the characters' Unicode code points; without one the font is taken to be in
// code page 866 order already.
int loadConsoleFont(const std::string& path, ConsoleFont& font, std::string& error);

// Pixels of the screen, 640 x 400, three bytes (red, green, blue) each, row by row.
// Attribute bit 7 is the blink bit (the picture shows the visible phase), so backgrounds are the
// eight dark colours. The cursor is the underline in the last two pixel rows of its cell.
std::vector<uint8_t> renderScreen(const ScreenCells& screen, const ConsoleFont& font);

// The 16 text colours as 0xRRGGBB.
extern const uint32_t textColours[16];
