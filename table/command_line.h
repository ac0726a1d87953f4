// The DOS-style command line of dskward: which way the program runs, and the drive arguments
// (letter, separator, mode letter, as in C:S) that set access modes in a table.
#pragma once

#include <stdint.h>

#include "table/interval_table.h"

enum RunWay { runWayEditor, runWayUsage, runWayInstall, runWayList };

// No arguments: the editor. A first argument whose second character is '?': the usage text. A
// first argument /L (or -L, either case): the list of the protectors resident. Anything else
// installs from the command line, even when no argument takes effect.
RunWay chooseRunWay(int argc, char** argv);

// First table row a drive letter's mode applies from (A = 0): 2n below C, 3n from C on, so that
// on the usual layout the row is the letter's data row.
int16_t startRowOfLetter(int16_t letterIndex);

// Applies one drive argument to the table. 1 when it took effect; 0 when it was skipped (fewer
// than three characters, a first character outside A to Z, an unknown mode letter).
int applyDriveArgument(IntervalTable& table, const char* argument);
