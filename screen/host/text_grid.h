// The Linux screen: 80 x 25 cells of code page 866 character (low byte) and attribute (high byte)
// with a hardware cursor, behind the BIOS video services and the text memory of screen/bios_dos.h.
// Every access is clipped to the cells, whatever rectangle or cursor a caller passes.
#pragma once

#include <stdint.h>

#include <string>

enum : uint16_t { gridBlankCell = 0x0720 };   // a blank in light grey on black, as DOS leaves it

// The cell at that place; 0 outside the grid.
uint16_t gridCell(int column, int row);
// Every cell set to cell, the cursor to the top-left corner.
void gridReset(uint16_t cell = gridBlankCell);
// The hardware cursor as last set; it may lie off the grid.
void gridCursor(int* column, int* row);
// The whole grid as text memory holds it: 4000 bytes, character then attribute, row by row.
void gridBytes(uint8_t out[4000]);
// One row's characters decoded to UTF-8, or all 25 rows each ending in a line feed.
std::string gridRowText(int row);
std::string gridText();
