// Framed windows: output goes through the BIOS video service (cursor, scroll, character and
// attribute); the cells under a window are saved and restored by direct copies of text memory.
#include "screen/text_window.h"

#include <new>

#include "screen/bios_dos.h"

TextWindow screenWindow;

namespace {

enum : uint8_t { lineFeed = 0x0A, blank = 0x20 };

// Nine characters per style, code page 866: top-left, top, top-right, right, bottom-right,
// bottom, bottom-left, left, interior fill.
const uint8_t frameCharacters[3][9] = {
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},   // frameBlank
    {0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xB2},   // frameSingle
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA, 0xB0},   // frameDouble
};
enum { topLeft, topEdge, topRight, rightEdge, bottomRight, bottomEdge, bottomLeft, leftEdge, fill };

int16_t clampedCorner(int16_t value) { return value >= 1 ? value : 1; }

int16_t clampedSize(int16_t value, int16_t largest)
{
    if (value > largest)
        return largest;
    return value < 1 ? 1 : value;
}

// The text memory index of a frame cell, or -1 when the cell lies off the 80 x 25 screen: such a
// cell is neither saved nor restored, so a window reaching past the right edge never touches the
// start of the next row.
int16_t cellIndex(uint16_t column, uint16_t row)
{
    if (column >= screenColumns || row >= screenRows)
        return -1;
    return (int16_t)(row * screenColumns + column);
}

}  // namespace

void getCursorPosition(CursorPosition* position)
{
    uint8_t row = 0, column = 0;
    biosGetCursor(&row, &column);
    position->column = column;
    position->row = row;
}

void setCursorPosition(CursorPosition position) { biosSetCursor(position.row, position.column); }

TextWindow::~TextWindow() { delete[] savedArea; }

void TextWindow::open(int16_t newLeft, int16_t newTop, int16_t newWidth, int16_t newHeight, int16_t style,
                      int16_t attribute, int16_t newPage)
{
    page = (uint8_t)newPage;
    cursorColumn = cursorRow = 0;
    left = (uint8_t)clampedCorner(newLeft);
    top = (uint8_t)clampedCorner(newTop);
    width = (uint8_t)clampedSize(newWidth, 78);
    height = (uint8_t)clampedSize(newHeight, 24);
    frameLeft = (uint8_t)(left - 1);
    frameTop = (uint8_t)(top - 1);
    frameWidth = (uint8_t)(width + 2);
    frameHeight = (uint8_t)(height + 2);
    baseAttribute = textAttribute = (uint8_t)attribute;
    frameStyle = (uint8_t)style;
    if (savedArea)
        return;
    // Without memory for the area the window still works; closing it then leaves the screen as it is.
    savedArea = new (std::nothrow) uint16_t[(uint16_t)frameWidth * frameHeight];
    if (!savedArea)
        return;
    uint16_t* cell = savedArea;
    for (uint16_t row = 0; row < frameHeight; row++) {
        for (uint16_t column = 0; column < frameWidth; column++) {
            int16_t index = cellIndex((uint16_t)(frameLeft + column), (uint16_t)(frameTop + row));
            *cell++ = index < 0 ? 0 : textMemoryRead((uint16_t)index);
        }
    }
}

void TextWindow::close()
{
    if (!savedArea)
        return;
    const uint16_t* cell = savedArea;
    for (uint16_t row = 0; row < frameHeight; row++) {
        for (uint16_t column = 0; column < frameWidth; column++, cell++) {
            int16_t index = cellIndex((uint16_t)(frameLeft + column), (uint16_t)(frameTop + row));
            if (index >= 0)
                textMemoryWrite((uint16_t)index, *cell);
        }
    }
    delete[] savedArea;
    savedArea = nullptr;
}

void TextWindow::setCursor(uint8_t column, uint8_t row, uint8_t frameRelative)
{
    cursorColumn = column;
    cursorRow = row;
    CursorPosition position;
    if (frameRelative) {
        position.column = (uint8_t)(frameLeft + column);
        position.row = (uint8_t)(frameTop + row);
    } else {
        position.column = (uint8_t)(left + column);
        position.row = (uint8_t)(top + row);
    }
    setCursorPosition(position);
}

void TextWindow::putChar(uint8_t character, uint8_t attribute, uint8_t count, uint8_t frameMode)
{
    if (character == lineFeed) {
        cursorRow++;
        cursorColumn = 0;
    }
    if (!frameMode && cursorRow >= height) {
        biosScrollUp(textAttribute, top, left, (uint8_t)(top + height - 1), (uint8_t)(left + width - 1));
        cursorRow = (uint8_t)(height - 1);
    }
    setCursor(cursorColumn, cursorRow, frameMode);
    if (character != lineFeed) {
        if (!attribute)
            attribute = textAttribute;
        biosWriteCharAttr(character, attribute, count);
        cursorColumn = (uint8_t)(cursorColumn + (count > 1 ? count : 1));
    }
    if (!frameMode) {
        if (cursorColumn >= width) {
            cursorRow++;
            cursorColumn = 0;
        }
    } else if (cursorColumn > width + 1) {
        cursorColumn = 0;
        cursorRow = cursorRow > height ? (uint8_t)(height - 1) : (uint8_t)(cursorRow + 1);
    }
}

void TextWindow::print(const char* text, uint8_t attribute)
{
    setCursor(cursorColumn, cursorRow, 0);
    if (attribute)
        textAttribute = attribute;
    for (; *text; text++)
        putChar((uint8_t)*text, 0, 1, 0);
}

void TextWindow::clear()
{
    cursorColumn = cursorRow = 0;
    for (uint8_t row = 0; row < height; row++) {
        cursorRow = row;
        cursorColumn = 0;
        putChar(blank, baseAttribute, width, 0);
    }
    cursorRow = 0;
}

void TextWindow::drawFrame(uint8_t style)
{
    uint8_t drawn = frameBlank;
    if (style != frameBlankKeepStyle) {
        frameStyle = style;
        drawn = style;
    }
    // Style values other than the three sets cannot be stored by the program; draw them blank.
    const uint8_t* c = frameCharacters[drawn <= frameDouble ? drawn : (uint8_t)frameBlank];
    setCursorPosition(CursorPosition{frameLeft, frameTop});
    uint8_t keptColumn = cursorColumn, keptRow = cursorRow;
    cursorColumn = cursorRow = 0;
    putChar(c[topLeft], baseAttribute, 1, 1);
    putChar(c[topEdge], baseAttribute, width, 1);
    putChar(c[topRight], baseAttribute, 1, 1);
    for (uint8_t row = 0; row < height; row++) {
        putChar(c[leftEdge], baseAttribute, 1, 1);
        putChar(c[fill], baseAttribute, width, 1);
        putChar(c[rightEdge], baseAttribute, 1, 1);
    }
    putChar(c[bottomLeft], baseAttribute, 1, 1);
    putChar(c[bottomEdge], baseAttribute, width, 1);
    putChar(c[bottomRight], baseAttribute, 1, 1);
    cursorColumn = keptColumn;
    cursorRow = keptRow;
}

void TextWindow::moveTo(CursorPosition position)
{
    close();
    open(position.column, position.row, width, height, frameStyle, baseAttribute, page);
    drawFrame(frameStyle);
}
