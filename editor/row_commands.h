// Key handlers that move the cursor over the table view and change the working table. Each takes
// the key that selected it and returns a non-zero value, so the dispatch loop reads the next key.
#pragma once

#include <stdint.h>

#include "screen/keyboard.h"

int16_t changeCell(KeyCode key);     // Enter: the current cell's editor
int16_t typeIntoCell(KeyCode key);   // every other key: -2 refused by the column, -1 otherwise
int16_t sortRows(KeyCode key);       // F8
int16_t optimizeRows(KeyCode key);   // F7
int16_t cursorUp(KeyCode key);       // previous table column
int16_t cursorDown(KeyCode key);     // next table column
int16_t cursorLeft(KeyCode key);     // previous row, scrolling
int16_t cursorRight(KeyCode key);    // next row, scrolling
int16_t cursorHome(KeyCode key);     // first row
int16_t cursorEnd(KeyCode key);      // last row
int16_t insertRow(KeyCode key);      // Ins: duplicates the current row
int16_t deleteRow(KeyCode key);      // Del: removes the current row
