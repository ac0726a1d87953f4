// The hint line at the foot of the editor's screen: the keys the current cell accepts and what its
// value means.
#pragma once

#include <stdint.h>

// Rewrites the last inner row of screenWindow for table column 0-5 and the cell's stored value
// (for the kind/letter column only the low byte counts).
void showHint(int16_t column, uint16_t value);
