// The disk survey: reads the partition structures of every hard disk through the BIOS disk
// service, as DOS reads them, and fills the initial table with the floppy rows, each disk's master
// boot record, the boot sector and data area of every partition and every extended partition
// table, and, where something lies beyond cylinder 1023, one row for all of that.
//
// It goes in three steps, each kept apart: the walk of each disk (disk_walk.cpp) records its
// tables and partitions; the letters are given as DOS gives them (drive_letters.cpp); the rows are
// built from that, disk by disk in address order (disk_survey.cpp). What they found stays theirs
// (table/survey_state.h); the command line, the notices and the listings ask the questions below.
#pragma once

#include <stdint.h>

enum {
    noDriveLeftOut = 0,        // no hard disk has drive number 0
};

class TableRow;

// Fills the initial table: walks drives 80h, 81h, ... up to the first whose master boot record
// cannot be read, gives the letters, builds the rows and presets the structural rows of the hard
// disks to System. When the 26 rows run out, what they leave out stays System: the structures of
// the disk they ran out on and the master boot record of every later disk follow as System rows,
// up to the image's 50 entries.
void runSurvey();

// ---- What the last survey found (drive_letters.cpp) --------------------------------------------

// The last drive letter DOS gives (2 = C); 1 (B) when no partition gets one.
uint8_t lastDriveLetter();

// 1 when a partition gets this drive letter (0 = A).
int isDriveLetterGiven(uint8_t letter);

// The n-th (from 0) FAT partition that DOS gives no letter, since it starts beyond cylinder 1023
// of a disk of more than 2^32 sectors: 1 with its drive and type, 0 past the last.
int unletteredPast2TiB(int n, uint8_t* drive, uint8_t* type);

// ---- ... and the rows it built (disk_survey.cpp) ------------------------------------------------

// The partitions that share a disk's area beyond cylinder 1023 (and its one mode): their letters
// as bits (bit 0 = A) and how many of them have no letter.
struct PastLimitPartitions {
    uint32_t letters;
    uint16_t unlettered;
};
PastLimitPartitions pastLimitPartitions(uint8_t drive);

// The drive of the n-th disk (from 0, in BIOS order) that has an area beyond cylinder 1023; 0
// past the last.
uint8_t pastLimitDrive(int n);

// 1 when a partition table or a boot sector of the drive lies beyond cylinder 1023, and so takes
// the mode of the drive's area there.
int hasStructuresPastLimit(uint8_t drive);

// Where cylinder 1023 ends on a surveyed drive, in megabytes (heads x sectors x 1024 sectors).
uint32_t megabytesBelowLimit(uint8_t drive);

// The entry that names what a row stands for, where the row is a partition's boot row (BOOT) or an
// extended partition table's (EXTND): its type and its sector count, the partition's size or the
// extended partition's (for a link of the chain, the link's). 1 with them; 0 for any other row
// (a floppy's, a master boot record, a data area, a PART row, the area beyond cylinder 1023).
struct RowPartition {
    uint8_t type;
    uint32_t sectors;
};
int partitionOfRow(const TableRow& row, RowPartition* partition);

// The drive of the first structure that found the 26 rows full, or noDriveLeftOut.
uint8_t firstDriveLeftOut();

// The number of hard disks walked.
int surveyedDiskCount();

// The text shown when no sector buffer can be had.
extern const char insufficientMemoryText[];
