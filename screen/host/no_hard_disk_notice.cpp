// On Linux the hard disks are the images named with --disk; without one the table is the
// floppies', and its last row reaches over every hard disk.
#include "screen/no_hard_disk_notice.h"

const char* noHardDiskNotice() { return "No --disk given: the last row governs every hard disk"; }
