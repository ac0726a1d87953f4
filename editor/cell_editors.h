// The interactive half of the cells' edit: non-zero when the view must be redrawn.
#pragma once

#include "table/interval_table.h"

int editLetterCell(LetterCell& cell);
int editNumberCell(NumberCell& cell);
int editModeCell(ModeCell& cell);
int editDriveCell(DriveCell& cell);
