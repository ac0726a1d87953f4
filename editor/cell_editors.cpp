// Placeholder until the cell editors are built: nothing changes.
#include "editor/cell_editors.h"

int editLetterCell(LetterCell&) { return 0; }
int editNumberCell(NumberCell&) { return 0; }
int editModeCell(ModeCell&) { return 0; }
int editDriveCell(DriveCell&) { return 0; }
