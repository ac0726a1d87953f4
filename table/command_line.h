// The DOS-style command line of dskward: which way the program runs, and the drive arguments
// (letter, separator, mode letter, as in C:S) that set access modes in a table.
#pragma once

#include <stdint.h>

#include "screen/text_line.h"
#include "table/interval_table.h"

enum RunWay { runWayEditor, runWayUsage, runWayInstall, runWayList };

// No arguments: the editor. A first argument whose second character is '?': the usage text. A
// first argument /L (or -L, either case): the list of the protectors resident. Anything else
// installs from the command line, even when no argument takes effect.
RunWay chooseRunWay(int argc, char** argv);

// Applies the drive arguments (argv[1] to argv[argc - 1], in order) to the table, which holds the
// survey's rows (table/drive_arguments.h says how). Each argument that changes nothing (unusable,
// or a letter no drive has) gets one line to told naming it and why; the others apply all the
// same. An argument for a letter no drive has that still reaches the partitions without a letter
// gets its line too, saying so, and counts as applied. Returns how many changed nothing.
int applyDriveArguments(IntervalTable& table, int argc, char** argv, LineOutput& told);

// " C: D:": the drives of letters (bit 0 = A), each behind a blank; returns how many.
int addDriveLetters(TextLine& line, uint32_t letters);

// DOS has the drives it mounted in its buffers: once their data areas are Hidden it would fail
// on them over and over. Flushes DOS's buffers and disables the drives (bit 0 = A, as
// hiddenDrives of table/drive_arguments.h gives them), with one line naming them. Nothing where
// there is no DOS.
void disableHiddenDrives(uint32_t drives);
