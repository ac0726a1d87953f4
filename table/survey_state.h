// What the disk survey found, as its three steps keep it: the walk of each disk records its tables
// and partitions (disk_walk.cpp), the letters are given to them (drive_letters.cpp), and the rows
// are built from them (disk_survey.cpp). This state is theirs alone; everyone else asks the
// survey's questions (table/disk_survey.h).
#pragma once

#include <stdint.h>

#include "driver/image_layout.h"
#include "screen/bios_dos.h"
#include "table/disk_survey.h"
#include "table/interval_table.h"
#include "table/partition_sector.h"

enum SurveyedFlag : uint8_t {
    surveyedActive = 1,              // boot indicator 80h
    surveyedLogical = 2,             // a partition inside an extended chain
    surveyedPastLimit = 4,           // its first sector lies beyond cylinder 1023
    surveyedDataPastLimit = 8,       // its data area starts beyond cylinder 1023
    surveyedReachesPastLimit = 16,   // its last sector lies beyond cylinder 1023
};

// One partition table or partition of a hard disk.
struct SurveyedItem {
    uint8_t drive;
    uint8_t kind;      // RowKind: kindMbr or kindExtended for a table, kindBoot for a partition
    uint8_t type;      // a partition's type; for an extended table, the type of the entry naming it
    uint8_t flags;     // SurveyedFlag
    uint8_t letter;    // a partition's DOS drive letter (2 = C), or noLetter
    ChsPlace first;    // its first sector; beyond the limit the cylinder is past 1023
    ChsPlace data;     // a partition's data area: the sector after its first in the drive's geometry
    uint32_t sectors;  // the sector count of the entry that names it (0 for the master boot record)
};

struct SurveyedDisk {
    uint8_t drive;
    uint8_t geometryKnown;        // 0: the BIOS gives none, and the C/H/S fields are all there is
    DriveGeometry geometry;
    uint8_t hasPartitionTable;    // its master boot record carries the signature 55h AAh
    uint8_t hasPastLimitArea;     // something lies beyond cylinder 1023: the area has a row
    uint8_t over2TiB;             // more than 2^32 sectors, as function 48h tells
    uint16_t firstItem;
    uint16_t itemCount;
};

// A row before it becomes one: position and kind/letter byte.
struct SurveyRecord {
    uint8_t drive;
    uint8_t kindLetter;
    ChsPlace place;
};

enum {
    surveyRowLimit = tableRows,   // the rows the survey gives: as many as a table holds
    surveyItemLimit = 256,
    surveyDiskLimit = 128,     // drives 80h to FFh
    chainTableLimit = 128,     // tables of one extended chain
    // The address that stands for every sector beyond cylinder 1023: the filter looks each of
    // them up as the drive's last address.
    pastLimitCylinder = 1023, pastLimitHead = 255, pastLimitSector = 63
};

// The survey's state, one set for the run (survey_state.cpp). runSurvey starts it afresh.
struct SurveyState {
    SurveyedDisk disks[surveyDiskLimit];
    uint8_t diskCount;
    SurveyedItem items[surveyItemLimit];
    uint16_t itemCount;
    uint8_t itemsLeftOut;      // 1 when the walk found more than surveyItemLimit
    SurveyRecord records[surveyRowLimit];
    uint8_t recordCount;
    // 1 when the rows did not fit the table as they are, and each run of partitions without a
    // letter became one row.
    uint8_t unletteredMerged;
    // The drive of the first record that found the rows full even so, or noDriveLeftOut.
    uint8_t firstDriveLeftOut;
};
extern SurveyState surveyState;

// The walk of one hard disk into surveyState (disk_walk.cpp): 1 when its master boot record was
// read, 0 when it could not be read or no sector buffer was left.
int walkDisk(uint8_t drive);

// Gives the DOS drive letters to the walked partitions (drive_letters.cpp).
void giveDriveLetters();

// The walked disk of a drive, or null.
const SurveyedDisk* surveyedDisk(uint8_t drive);

// 1 when the partition lies wholly or partly in its disk's area beyond cylinder 1023, and so
// shares that area's one mode.
int sharesPastLimitArea(const SurveyedItem& item);
