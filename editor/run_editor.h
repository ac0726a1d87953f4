// The full-screen editor of the interval table, run when dskward is started without arguments.
#pragma once

#include "table/working_table.h"   // runEditor

// Edits the working table as it stands, after the survey: the Linux build's --edit, whose table
// comes from a driver file.
void runEditorOnWorkingTable();
