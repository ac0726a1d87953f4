// On Linux the hard disks are the images named with --disk; without one the table is the
// floppies', and its last row reaches over every hard disk. A table read from a driver file
// (--edit) keeps its rows of hard disks, but none of them can be matched to a disk's structures.
#include "screen/no_hard_disk_notice.h"

#include "screen/host/edited_file_notice.h"

namespace {
const char surveyedTable[] = "No --disk given: the last row governs every hard disk";
const char editedTable[] = "No --disk given: no row gets a disk's kind or letter";
const char* notice = surveyedTable;
}  // namespace

const char* noHardDiskNotice() { return notice; }

void sayTableIsEdited(int edited) { notice = edited ? editedTable : surveyedTable; }
