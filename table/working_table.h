// What the model's users reach of the editor, which implements it (editor/table_view.cpp and
// editor/run_editor.cpp): the working table, which is the editor's TableView, the reset of its
// view that optimize makes, and the editor itself, which the main routine starts.
#pragma once

#include "table/interval_table.h"

// The working table: copied from the initial table at start, changed by the command line or the
// editor, read by the image builder.
IntervalTable& workingRows();

// What optimize does to the working table's view: back to the table's start, the current column
// kept.
void resetWorkingView();

// The full-screen editor of the interval table, run when dskward is started without arguments:
// surveys the disks and edits the table they give.
void runEditor();
