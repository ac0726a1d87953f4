// The BIOS video services and the text memory over one 80 x 25 grid of cells.
#include "screen/host/text_grid.h"

#include "screen/bios_dos.h"
#include "screen/host/code_page_866.h"

namespace {

enum { cellCount = screenColumns * screenRows };

uint16_t cells[cellCount];
uint8_t cursorRow;
uint8_t cursorColumn;

struct GridStart {
    GridStart() { gridReset(); }
} gridStart;

int onGrid(int column, int row) { return column >= 0 && column < screenColumns && row >= 0 && row < screenRows; }

}  // namespace

uint16_t gridCell(int column, int row) { return onGrid(column, row) ? cells[row * screenColumns + column] : 0; }

void gridReset(uint16_t cell)
{
    for (uint16_t& c : cells)
        c = cell;
    cursorRow = cursorColumn = 0;
}

void gridCursor(int* column, int* row)
{
    *column = cursorColumn;
    *row = cursorRow;
}

void gridBytes(uint8_t out[4000])
{
    for (int i = 0; i < cellCount; i++) {
        out[2 * i] = (uint8_t)(cells[i] & 0xFF);
        out[2 * i + 1] = (uint8_t)(cells[i] >> 8);
    }
}

std::string gridRowText(int row)
{
    std::string text;
    for (int column = 0; column < screenColumns; column++)
        appendUtf8(text, screenGlyph((uint8_t)(gridCell(column, row) & 0xFF)));
    return text;
}

std::string gridText()
{
    std::string text;
    for (int row = 0; row < screenRows; row++)
        text += gridRowText(row) + "\n";
    return text;
}

void biosSetCursor(uint8_t row, uint8_t column)
{
    cursorRow = row;
    cursorColumn = column;
}

void biosGetCursor(uint8_t* row, uint8_t* column)
{
    *row = cursorRow;
    *column = cursorColumn;
}

// The rectangle is clipped to the grid first; an empty one moves nothing.
void biosScrollUp(uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right)
{
    if (bottom >= screenRows)
        bottom = screenRows - 1;
    if (right >= screenColumns)
        right = screenColumns - 1;
    if (top > bottom || left > right)
        return;
    for (int row = top; row < bottom; row++)
        for (int column = left; column <= right; column++)
            cells[row * screenColumns + column] = cells[(row + 1) * screenColumns + column];
    for (int column = left; column <= right; column++)
        cells[bottom * screenColumns + column] = (uint16_t)(attribute << 8 | ' ');
}

// Like the BIOS, the cells run on into the following rows; here they stop at the last cell, and
// a cursor off the grid writes nothing.
void biosWriteCharAttr(uint8_t character, uint8_t attribute, uint16_t count)
{
    if (!onGrid(cursorColumn, cursorRow))
        return;
    for (int i = cursorRow * screenColumns + cursorColumn; count > 0 && i < cellCount; count--, i++)
        cells[i] = (uint16_t)(attribute << 8 | character);
}

uint16_t textMemoryRead(uint16_t cellIndex) { return cellIndex < cellCount ? cells[cellIndex] : 0; }

void textMemoryWrite(uint16_t cellIndex, uint16_t cell)
{
    if (cellIndex < cellCount)
        cells[cellIndex] = cell;
}
