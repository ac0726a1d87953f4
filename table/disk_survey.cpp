#include "table/disk_survey.h"

#include <new>

#include "screen/bios_dos.h"
#include "screen/standard_output.h"
#include "screen/text_window.h"
#include "table/interval_table.h"

SurveyState surveyState;

const char insufficientMemoryText[] = "\nInsufficient memory \n";

namespace {
// The floppy rows, never read: drive A's boot row at sector 0, drive B's at sector 1.
const SurveyRecord floppyRecords[4] = {
    //  drive head sector cyl type kind/letter
    {{0, 0, 0, 0, 0, (uint8_t)(kindBoot | 0 << 3)}},
    {{0, 0, 2, 0, 0, (uint8_t)(kindData | 0 << 3)}},
    {{1, 0, 1, 0, 0, (uint8_t)(kindBoot | 1 << 3)}},
    {{1, 0, 2, 0, 0, (uint8_t)(kindData | 1 << 3)}},
};

const ChsAddress firstMasterBootRecord = {{0x80, 0, 1, 0}};   // drive 80h, head 0, sector 1, cylinder 0
enum { lastHardDisk = 0xFF, ownRecordType = 5 };

void startSurvey()
{
    for (int i = 0; i < 4; i++)
        surveyState.records[i] = floppyRecords[i];
    surveyState.recordCount = 4;
    surveyState.nextLetter = firstPartitionLetter;
    surveyState.firstDriveLeftOut = noDriveLeftOut;
    surveyState.extraCount = 0;
}

// 1 once a master boot record has found no room: the walk goes disk by disk, so every disk from
// that one on is left out whole.
int diskLeftOutWhole()
{
    for (int i = 0; i < surveyState.extraCount; i++)
        if ((surveyState.extraRecords[i].bytes[recordKindLetter] & 7) == kindMbr)
            return 1;
    return 0;
}

// A record that found the 26 rows full. Without a row of its own a structure would fall under
// the row before it, often a data area open for writing; as an extra System row it stays
// protected, and the data area behind it with it. A disk left out whole needs only the row of its
// master boot record: System from there covers that disk and the later ones up to the next row,
// so their partitions add nothing. Extended partitions left out are not followed.
void keepLeftOut(const SurveyRecord& record, uint8_t kindLetter)
{
    if (surveyState.firstDriveLeftOut == noDriveLeftOut)
        surveyState.firstDriveLeftOut = record.bytes[recordDrive];
    RowKind kind = (RowKind)(kindLetter & 7);
    if (kind == kindData || surveyState.extraCount >= surveyExtraLimit)
        return;
    if (kind != kindMbr && diskLeftOutWhole())
        return;
    SurveyRecord& slot = surveyState.extraRecords[surveyState.extraCount++];
    slot = record;
    slot.bytes[recordKindLetter] = kind;   // the letters stay with the rows the survey could list
}

// Appends when there is room; 1 when appended.
int appendRecord(const SurveyRecord& record, uint8_t kindLetter)
{
    if (surveyState.recordCount >= surveyRecordLimit) {
        keepLeftOut(record, kindLetter);
        return 0;
    }
    SurveyRecord& slot = surveyState.records[surveyState.recordCount++];
    slot = record;
    slot.bytes[recordKindLetter] = kindLetter;
    return 1;
}

uint8_t kindLetter(RowKind kind, uint8_t letter) { return (uint8_t)(kind | (letter & 0x1F) << 3); }

// The survey runs before screenWindow is ever opened (its width is still 0 then). The message
// then goes to standard output, where the user sees it on the screen of the command line; the
// editor's frame, once drawn, keeps it in the saved area that it puts back when the editor ends.
void showInsufficientMemory()
{
    if (screenWindow.width)
        screenWindow.print(insufficientMemoryText, 0);
    else
        writeText(insufficientMemoryText);
}

// One entry of a table just read: a boot and a data row, or an extended table followed.
void surveyEntry(const uint8_t* entry, uint8_t drive)
{
    SurveyRecord record;
    for (int i = 0; i < 6; i++)
        record.bytes[i] = entry[i];
    record.bytes[recordDrive] = drive;
    uint8_t type = record.bytes[recordType];
    if (type == partitionTypeEmpty)
        return;
    if (type == partitionTypeExtended) {
        if (!appendRecord(record, kindLetter(kindExtended, 0)))
            return;
        ChsAddress next;
        for (int i = 0; i < 4; i++)
            next.bytes[i] = record.bytes[i];
        walkPartitions(next, 0);   // a broken chain ends there; the enclosing table goes on
        return;
    }
    uint8_t letter = surveyState.nextLetter;
    if (!appendRecord(record, kindLetter(kindBoot, letter)))
        return;
    uint8_t sectorByte = record.bytes[recordSector];
    record.bytes[recordSector] =
        (uint8_t)((sectorByte & chsCylinderHighBits) | ((sectorByte + 1) & chsSectorBits));
    // A boot row that took the last of the 26 gets no data row and uses no letter.
    if (appendRecord(record, kindLetter(kindData, letter)))
        surveyState.nextLetter++;
}

void fillRow(TableRow& row, const SurveyRecord& record)
{
    row.drive.stored = record.bytes[recordDrive];
    row.kindLetter.stored = record.bytes[recordKindLetter];
    row.head.stored = record.bytes[recordHead];
    row.sector.stored = record.bytes[recordSector] & chsSectorBits;
    row.cylinder.stored =
        (uint16_t)((record.bytes[recordSector] & chsCylinderHighBits) << 2 | record.bytes[recordCylinder]);
    row.mode.stored = modeWrite;
}
}  // namespace

int readSector(const ChsAddress& address, uint8_t* buffer) { return biosReadSector(address.bytes, buffer); }

int walkPartitions(const ChsAddress& address, int top)
{
    uint8_t* buffer = new (std::nothrow) uint8_t[sectorBytes];
    if (!buffer) {
        showInsufficientMemory();
        return 0;
    }
    if (!readSector(address, buffer)) {
        delete[] buffer;
        return 0;
    }
    if (top) {
        SurveyRecord own = {{address.bytes[0], address.bytes[1], address.bytes[2], address.bytes[3],
                             ownRecordType, 0}};
        appendRecord(own, kindLetter(kindMbr, 0));
    }
    for (int e = 0; e < partitionEntries; e++)
        surveyEntry(buffer + partitionEntriesOffset + e * partitionEntryBytes, address.bytes[chsDrive]);
    delete[] buffer;
    return 1;
}

void runSurvey()
{
    startSurvey();
    ChsAddress address = firstMasterBootRecord;
    // Hard disks are 80h to FFh; past FFh the 8-bit drive number would wrap to the floppies.
    while (walkPartitions(address, 1) && address.bytes[chsDrive] != lastHardDisk)
        address.bytes[chsDrive]++;
    for (int i = 0; i < surveyState.recordCount; i++)
        fillRow(initialTable.rows[i], surveyState.records[i]);
    // The extra rows stand behind row 25, where no drive argument's applyMode reaches them.
    for (int i = 0; i < surveyState.extraCount; i++) {
        TableRow& row = initialTable.rows[surveyState.recordCount + i];
        fillRow(row, surveyState.extraRecords[i]);
        row.mode.stored = modeSystem;
    }
    initialTable.count = (int16_t)(surveyState.recordCount + surveyState.extraCount);
    initialTable.applyMode(4, keep);
}
