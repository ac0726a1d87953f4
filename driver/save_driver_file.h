// The editor's way out to a driver file: builds the image from the working table, asks for a file
// name in a small framed dialog and writes the image's bytes there, asking before it replaces a file.
#pragma once

#include "table/interval_table.h"

enum { longestFileName = 39 };

// The screen under the dialog is as before when it returns. Every failure is reported in the
// dialog; no failure leaves a partly written driver file behind. 1 when the file was written, 0
// when nothing was (the user left the dialog, the table is too long, or the file failed). The
// name of a file written goes to savedName where one is given (longestFileName + 1 bytes).
int saveDriverFile(const IntervalTable& table, char* savedName = nullptr);

// The name the field starts as, in place of zonlok.com (null: zonlok.com again): the driver file
// the table came from. The field holds 39 characters; a longer name is cut there.
void offerFileName(const char* name);
