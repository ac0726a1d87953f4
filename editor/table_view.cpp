#include "editor/table_view.h"

#include "editor/hint_line.h"
#include "editor/screen_colours.h"
#include "editor/screen_frame.h"

TableView workingTable;
int16_t detailView = 0;

namespace {

// The grid's geometry: slot 0 of table column 0 at screen column 10, row 5; five characters and a
// gap per row, one line and two lines of gap per table column; eleven rows side by side.
enum {
    gridOriginColumn = 10,
    gridOriginRow = 5,
    gridCellWidth = 6,
    gridCellHeight = 3,
    gridVisibleRows = 11,
    normalColumns = 3,
    detailColumns = 6,
};
enum { cellTextWidth = 5, cellTextHeight = 1 };

uint8_t rowsToShow(const TableView& view)
{
    int16_t rows = view.count < view.visibleRows ? view.count : view.visibleRows;
    return (uint8_t)(rows > 0 ? rows : 0);
}

// Cell column of row index, or null for an index outside the row slots.
TableItem* cellAt(TableView& view, int16_t row, int16_t column)
{
    if (row < 0 || row >= tableRows || column < 0 || column >= rowColumns)
        return nullptr;
    return view.rows[row].cells[column];
}

// Draws cell (row, column) at inner position (x, y) of the list window.
void drawCell(TableView& view, int16_t row, int16_t column, uint8_t x, uint8_t y)
{
    view.listWindow.setCursor(x, y, 0);
    if (TableItem* cell = cellAt(view, row, column))
        cell->edit(0);
}

}  // namespace

IntervalTable& workingRows() { return workingTable; }

void resetWorkingView()
{
    workingTable.firstRow = 0;
    workingTable.cursorSlot = 0;
}

void setupView(TableView& view, int16_t originColumn, int16_t originRow, int16_t cellWidth,
               int16_t cellHeight, int16_t visibleRows, int16_t shownColumns)
{
    view.originColumn = originColumn;
    view.originRow = originRow;
    view.cellWidth = cellWidth;
    view.cellHeight = cellHeight;
    view.visibleRows = visibleRows;
    view.shownColumns = shownColumns;
    view.firstRow = 0;
    view.currentColumn = 0;
    view.cursorSlot = 0;
    view.shownRows = rowsToShow(view);
    // Opening saves the screen under each window (the cursor box keeps an area it still holds);
    // nothing is drawn yet.
    view.listWindow.open(originColumn, originRow, (int16_t)(visibleRows * cellWidth - 1),
                         (int16_t)(shownColumns * cellHeight - 2), frameSingle, cellColour, 0);
    view.cursorBox.open(originColumn, originRow, cellTextWidth, cellTextHeight, frameDouble,
                        cursorBoxColour, 0);
}

void redrawTable(TableView& view)
{
    view.cursorBox.close();
    // Blanks the grid's whole rectangle in the cells' attribute; the stored single style stays.
    view.listWindow.drawFrame(frameBlankKeepStyle);
    view.shownRows = rowsToShow(view);
    for (int16_t column = 0; column < view.shownColumns; ++column)
        for (int16_t slot = 0; slot < view.shownRows; ++slot)
            drawCell(view, (int16_t)(view.firstRow + slot), column, (uint8_t)(slot * view.cellWidth),
                     (uint8_t)(column * view.cellHeight));
}

void redrawCursor(TableView& view)
{
    uint8_t x = (uint8_t)(view.cellWidth * view.cursorSlot);
    uint8_t y = (uint8_t)(view.cellHeight * view.currentColumn);
    int16_t row = (int16_t)(view.firstRow + view.cursorSlot);
    int16_t column = view.currentColumn;

    // The box leaves its old place; the cell is drawn fresh, and the box, placed over it, saves
    // the cell with what lies under its frame.
    view.cursorBox.close();
    drawCell(view, row, column, x, y);
    view.cursorBox.moveTo(CursorPosition{(uint8_t)(view.listWindow.left + x), (uint8_t)(view.listWindow.top + y)});
    // The box's fill covered the cell: the text goes on top again.
    drawCell(view, row, column, x, y);

    uint16_t value = 0;
    if (TableItem* cell = cellAt(view, row, column)) {
        // The kind/letter cell stores one byte; every other cell a 16-bit word.
        if (column == columnLetter)
            value = *(const uint8_t*)cell->value();
        else
            value = *(const uint16_t*)cell->value();
    }
    showHint(column, value);
    // The hardware cursor blinks on the cell's first character.
    view.listWindow.setCursor(x, y, 0);
}

int16_t toggleDetail(uint16_t key)
{
    workingTable.listWindow.close();
    if (detailView == 1) {
        setupView(workingTable, gridOriginColumn, gridOriginRow, gridCellWidth, gridCellHeight,
                  gridVisibleRows, normalColumns);
        detailView = 0;
    } else {
        setupView(workingTable, gridOriginColumn, gridOriginRow, gridCellWidth, gridCellHeight,
                  gridVisibleRows, detailColumns);
        detailView = 1;
    }
    drawScreenFrame();
    redrawTable(workingTable);
    redrawCursor(workingTable);
    return (int16_t)key;
}
