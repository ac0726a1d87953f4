// Row editing commands over the working table and its view.
#include "editor/row_commands.h"

#include "editor/table_view.h"
#include "table/interval_table.h"

namespace {

int16_t currentRow() { return (int16_t)(workingTable.firstRow + workingTable.cursorSlot); }

TableItem& currentCell() { return *workingTable.rows[currentRow()].cells[workingTable.currentColumn]; }

// The first row's cylinder, head and sector are the start of all disks and cannot be opened;
// its kind/letter, mode and drive can.
int currentCellLocked()
{
    int16_t column = workingTable.currentColumn;
    return currentRow() == 0 && (column == columnCylinder || column == columnHead || column == columnSector);
}

// Runs the current cell's editor; a changed cell is drawn again with its box and hint.
void editCurrentCell()
{
    redrawCursor(workingTable);
    if (currentCell().edit(1))
        redrawCursor(workingTable);
}

inline int isDigit(uint8_t c) { return c >= '0' && c <= '9'; }
inline int isLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Which typed characters reach the editor of a column.
int columnAccepts(int16_t column, uint8_t c)
{
    switch (column) {
    case columnLetter:
        return isLetter(c) || isDigit(c);
    case columnCylinder:
        return isDigit(c);
    case columnMode:
        return isLetter(c) || c == ' ';
    default:
        return 1;
    }
}

enum : int16_t { typedKeyTaken = -1, typedKeyRefused = -2 };

}  // namespace

int16_t changeCell(KeyCode key)
{
    if (!currentCellLocked())
        editCurrentCell();
    return (int16_t)key;
}

int16_t typeIntoCell(KeyCode key)
{
    uint8_t c = (uint8_t)(key & 0xFF);
    if (c == 0)
        return typedKeyTaken;
    if (!columnAccepts(workingTable.currentColumn, c))
        return typedKeyRefused;
    if (currentCellLocked())
        return typedKeyTaken;
    // The cell's editor reads the typed key back as its first key.
    pushKey(key);
    editCurrentCell();
    return typedKeyTaken;
}

int16_t sortRows(KeyCode key)
{
    workingTable.sort();
    redrawTable(workingTable);
    redrawCursor(workingTable);
    return (int16_t)key;
}

int16_t optimizeRows(KeyCode key)
{
    workingTable.optimize();
    redrawTable(workingTable);
    redrawCursor(workingTable);
    return (int16_t)key;
}

int16_t cursorDown(KeyCode key)
{
    if (workingTable.currentColumn + 1 < workingTable.shownColumns)
        ++workingTable.currentColumn;
    redrawCursor(workingTable);
    return (int16_t)key;
}

int16_t cursorUp(KeyCode key)
{
    if (workingTable.currentColumn - 1 >= 0)
        --workingTable.currentColumn;
    redrawCursor(workingTable);
    return (int16_t)key;
}

int16_t cursorRight(KeyCode key)
{
    int16_t next = (int16_t)(currentRow() + 1);
    if (next < workingTable.count) {
        if (next < workingTable.firstRow + workingTable.visibleRows) {
            ++workingTable.cursorSlot;
        } else {
            ++workingTable.firstRow;
            redrawTable(workingTable);
        }
    }
    redrawCursor(workingTable);
    return (int16_t)key;
}

int16_t cursorLeft(KeyCode key)
{
    int16_t previous = (int16_t)(currentRow() - 1);
    if (previous >= 0) {
        if (previous >= workingTable.firstRow) {
            --workingTable.cursorSlot;
        } else {
            --workingTable.firstRow;
            redrawTable(workingTable);
        }
    }
    redrawCursor(workingTable);
    return (int16_t)key;
}

int16_t cursorHome(KeyCode key)
{
    workingTable.cursorSlot = 0;
    workingTable.firstRow = 0;
    redrawTable(workingTable);
    redrawCursor(workingTable);
    return (int16_t)key;
}

int16_t cursorEnd(KeyCode key)
{
    workingTable.firstRow = (int16_t)(workingTable.count - workingTable.shownRows);
    if (workingTable.shownRows > 0)
        workingTable.cursorSlot = (int16_t)(workingTable.shownRows - 1);
    redrawTable(workingTable);
    redrawCursor(workingTable);
    return (int16_t)key;
}

int16_t insertRow(KeyCode key)
{
    if (workingTable.count >= tableRows)
        return (int16_t)key;
    ++workingTable.count;
    if (workingTable.shownRows < workingTable.visibleRows)
        ++workingTable.shownRows;
    int16_t row = currentRow();
    for (int16_t k = (int16_t)(workingTable.count - 1); k > row; --k)
        workingTable.rows[k].assign(workingTable.rows[k - 1]);
    redrawTable(workingTable);
    redrawCursor(workingTable);
    return (int16_t)key;
}

int16_t deleteRow(KeyCode key)
{
    if (workingTable.count <= 1)
        return (int16_t)key;
    int16_t row = currentRow();
    for (int16_t k = row; k < workingTable.count - 1; ++k)
        workingTable.rows[k].assign(workingTable.rows[k + 1]);
    --workingTable.count;
    if (workingTable.shownRows > 1 && workingTable.shownRows > workingTable.count) {
        --workingTable.shownRows;
        if (workingTable.shownRows == workingTable.cursorSlot)
            cursorLeft(key);
    }
    // A view scrolled to the table's end would now show a spare row in its last slot: pull it
    // back by one row so it ends at the last row again. The cursor stays on the same row index
    // (the row that moved into the deleted one's place), or on the last row when the deleted
    // row was the last.
    if (workingTable.firstRow > 0 && workingTable.firstRow + workingTable.shownRows > workingTable.count) {
        row = currentRow();
        if (row > workingTable.count - 1)
            row = (int16_t)(workingTable.count - 1);
        workingTable.firstRow = (int16_t)(workingTable.count - workingTable.shownRows);
        workingTable.cursorSlot = (int16_t)(row - workingTable.firstRow);
    }
    redrawTable(workingTable);
    redrawCursor(workingTable);
    return (int16_t)key;
}
