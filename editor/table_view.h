// The working table as the editor shows it: a transposed grid of cells with a box on the current
// cell, in the normal view (three table columns) or the detail view (six).
#pragma once

#include <stdint.h>

#include "screen/text_window.h"
#include "table/interval_table.h"
#include "table/working_table.h"

class TableView : public IntervalTable {
public:
    uint8_t shownRows = 0;
    int16_t visibleRows = 0;
    int16_t shownColumns = 0;
    TextWindow listWindow;
    TextWindow cursorBox;
    int16_t originColumn = 0;
    int16_t originRow = 0;
    int16_t cellWidth = 0;
    int16_t cellHeight = 0;
    int16_t firstRow = 0;
    int16_t currentColumn = 0;
    int16_t cursorSlot = 0;
};

// The working table: copied from the initial table at start, changed by the command line or the
// editor, read by the image builder.
extern TableView workingTable;
// 0 normal view, 1 detail view.
extern int16_t detailView;

void setupView(TableView& view, int16_t originColumn, int16_t originRow, int16_t cellWidth,
               int16_t cellHeight, int16_t visibleRows, int16_t shownColumns);
void redrawTable(TableView& view);
void redrawCursor(TableView& view);
int16_t toggleDetail(uint16_t key);
