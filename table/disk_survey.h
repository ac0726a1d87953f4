// The disk survey: reads the partition structures of every hard disk through the BIOS disk
// service and fills the initial table with the floppy rows, each disk's master boot record, the
// boot sector and data area of every partition and every extended partition table.
#pragma once

#include <stdint.h>

#include "driver/image_layout.h"

// A disk address in the byte order of the BIOS register pair DL, DH, CL, CH. Bytes 1-3 have the
// layout of a partition entry's starting address, so an entry's start is used unchanged.
struct ChsAddress {
    uint8_t bytes[4];
};
enum ChsByte { chsDrive = 0, chsHead = 1, chsSector = 2, chsCylinder = 3 };
// Byte chsSector: bits 0-5 sector, bits 6-7 cylinder bits 8-9; byte chsCylinder: cylinder bits 0-7.
enum { chsSectorBits = 0x3F, chsCylinderHighBits = 0xC0 };

// The first six bytes of a partition entry, with the boot indicator replaced by the drive number
// and the ending head replaced by the kind/letter byte.
struct SurveyRecord {
    uint8_t bytes[6];
};
enum SurveyByte {
    recordDrive = 0,
    recordHead = 1,
    recordSector = 2,       // bits 0-5 sector, bits 6-7 cylinder bits 8-9
    recordCylinder = 3,     // cylinder bits 0-7
    recordType = 4,         // partition type; 5 in the master boot record's own record
    recordKindLetter = 5    // bits 0-2 RowKind, bits 3-7 logical drive number
};

enum {
    sectorBytes = 512,
    surveyRecordLimit = 26,
    partitionEntriesOffset = 446,
    partitionEntryBytes = 16,
    partitionEntries = 4,
    partitionTypeEmpty = 0,
    partitionTypeExtended = 5,
    firstPartitionLetter = 2,  // C
    // Rows for what found no room among the 26: up to the image's entries.
    surveyExtraLimit = tableCapacity - surveyRecordLimit,
    noDriveLeftOut = 0         // no hard disk has drive number 0
};

// The survey's state, one set for the run. runSurvey starts it afresh.
struct SurveyState {
    SurveyRecord records[surveyRecordLimit];
    uint8_t recordCount;
    uint8_t nextLetter;    // logical drive number of the next partition, 2 = C
    // The drive of the first record that found the 26 rows full, or noDriveLeftOut.
    uint8_t firstDriveLeftOut;
    // Structures that found the 26 rows full, each to become a System row behind them.
    SurveyRecord extraRecords[surveyExtraLimit];
    uint8_t extraCount;
};
extern SurveyState surveyState;

// Fills the initial table: surveys drives 80h, 81h, ... up to the first whose walk fails, copies
// the records into rows and presets the structural rows of the hard disks to System. When the 26
// rows run out, what they leave out stays System: the structures of the disk they ran out on and
// the master boot record of every later disk follow as System rows, up to the image's 50 entries.
void runSurvey();

// Walks the partition table in the sector at address (top: a master boot record) and, depth
// first, every extended partition table it names. 1 when the sector was read, 0 when it could not
// be read or no sector buffer was left.
int walkPartitions(const ChsAddress& address, int top);

// One sector through interrupt 13h function 02h; 1 when the buffer holds it.
int readSector(const ChsAddress& address, uint8_t* buffer);

// The text shown when no sector buffer can be had.
extern const char insufficientMemoryText[];
