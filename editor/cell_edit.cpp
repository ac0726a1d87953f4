// The cells' edit, the editor's part of the model's cells: edit(0) draws the cell into the table
// view (cell_texts.cpp), edit(1) runs its dialog (cell_editors.cpp).
#include "editor/cell_editors.h"
#include "editor/cell_texts.h"
#include "table/interval_table.h"

int LetterCell::edit(int interactive)
{
    if (interactive)
        return editLetterCell(*this);
    drawLetterCell(*this);
    return 0;
}

int NumberCell::edit(int interactive)
{
    if (interactive)
        return editNumberCell(*this);
    drawNumberCell(*this);
    return 0;
}

int ModeCell::edit(int interactive)
{
    if (interactive)
        return editModeCell(*this);
    drawModeCell(*this);
    return 1;
}

int DriveCell::edit(int interactive)
{
    if (interactive)
        return editDriveCell(*this);
    drawDriveCell(*this);
    return 1;
}
