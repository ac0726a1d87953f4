// The editor's notice without any --disk depends on where its table came from: the survey's
// floppy rows, or a driver file (--edit).
#pragma once

// 1: the table comes from a driver file; 0: from the survey (as at the start).
void sayTableIsEdited(int edited);
