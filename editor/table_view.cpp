#include "editor/table_view.h"

TableView workingTable;
int16_t detailView = 0;

void resetWorkingView()
{
    workingTable.firstRow = 0;
    workingTable.cursorSlot = 0;
}
