// The hint line at the foot of the editor's screen: the keys the current cell accepts and what its
// value means; while the file dialog is open, how its name field is edited; after a save, the
// file's name, until the next key.
#pragma once

#include <stdint.h>

// Rewrites the last inner row of screenWindow for table column 0-5 and the cell's stored value
// (for the kind/letter column only the low byte counts).
void showHint(int16_t column, uint16_t value);

// The keys of the file dialog's name field.
void showFileNameHint();
// "Saved: NAME", which stands until the next key brings the cell's hint back.
void showSavedNotice(const char* fileName);
// 1 while the saved notice stands.
int hintNoticeStands();
