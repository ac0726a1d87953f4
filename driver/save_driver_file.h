// The editor's way out to a driver file: builds the image from the working table, asks for a file
// name in a small framed dialog and writes the image's bytes there, asking before it replaces a file.
#pragma once

#include "table/interval_table.h"

// The screen under the dialog is as before when it returns. Every failure is reported in the
// dialog; no failure leaves a partly written driver file behind. 1 when the file was written, 0
// when nothing was (the user left the dialog, the table is too long, or the file failed).
int saveDriverFile(const IntervalTable& table);
