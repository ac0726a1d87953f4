// Placeholder until the editor's screen is built: cells draw nothing.
#include "editor/cell_texts.h"

void drawLetterCell(const LetterCell&) {}
void drawNumberCell(const NumberCell&) {}
void drawModeCell(const ModeCell&) {}
void drawDriveCell(const DriveCell&) {}
