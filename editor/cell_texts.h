// The drawing half of the cells' edit: each writes its five-character text at the cursor of the
// table view's listWindow, in that window's text attribute.
#pragma once

#include "table/interval_table.h"

void drawLetterCell(const LetterCell& cell);
void drawNumberCell(const NumberCell& cell);
void drawModeCell(const ModeCell& cell);
void drawDriveCell(const DriveCell& cell);
