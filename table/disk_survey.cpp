#include "table/disk_survey.h"

#include "table/interval_table.h"
#include "table/survey_state.h"

namespace {
// The floppy rows, never read: drive A's boot row at sector 0, drive B's at sector 1.
const SurveyRecord floppyRecords[4] = {
    //  drive kind/letter                      cylinder head sector
    {0, (uint8_t)(kindBoot | 0 << 3), {0, 0, 0}},
    {0, (uint8_t)(kindData | 0 << 3), {0, 0, 2}},
    {1, (uint8_t)(kindBoot | 1 << 3), {0, 0, 1}},
    {1, (uint8_t)(kindData | 1 << 3), {0, 0, 2}},
};

enum { lastHardDisk = 0xFF };

void startSurvey()
{
    surveyState = SurveyState();
    for (int i = 0; i < 4; i++)
        surveyState.records[i] = floppyRecords[i];
    surveyState.recordCount = 4;
    surveyState.firstDriveLeftOut = noDriveLeftOut;
}

// 1 once a master boot record has found no room: the rows go disk by disk, so every disk from
// that one on is left out whole.
int diskLeftOutWhole()
{
    for (int i = 0; i < surveyState.extraCount; i++)
        if ((surveyState.extraRecords[i].kindLetter & 7) == kindMbr)
            return 1;
    return 0;
}

int isPastLimitArea(uint8_t kindLetter) { return kindLetter == (uint8_t)(kindData | pastLimitLetter << 3); }

// A record that found the 26 rows full. Without a row of its own a structure would fall under
// the row before it, often a data area open for writing; as an extra System row it stays
// protected, and the data area behind it with it. So does an area beyond cylinder 1023, which
// holds structures too. A disk left out whole needs only the row of its master boot record:
// System from there covers that disk and the later ones up to the next row, so their partitions
// add nothing.
void keepLeftOut(const SurveyRecord& record)
{
    if (surveyState.firstDriveLeftOut == noDriveLeftOut)
        surveyState.firstDriveLeftOut = record.drive;
    RowKind kind = (RowKind)(record.kindLetter & 7);
    if ((kind == kindData && !isPastLimitArea(record.kindLetter)) || surveyState.extraCount >= surveyExtraLimit)
        return;
    if (kind != kindMbr && diskLeftOutWhole())
        return;
    SurveyRecord& slot = surveyState.extraRecords[surveyState.extraCount++];
    slot = record;
    if (kind != kindData)
        slot.kindLetter = kind;   // the letters stay with the rows the survey could list
}

void appendRecord(uint8_t drive, uint8_t kindLetter, ChsPlace place)
{
    SurveyRecord record = {drive, kindLetter, place};
    if (surveyState.recordCount >= surveyRecordLimit) {
        keepLeftOut(record);
        return;
    }
    surveyState.records[surveyState.recordCount++] = record;
}

uint8_t kindLetter(RowKind kind, uint8_t letter) { return (uint8_t)(kind | (letter & 0x1F) << 3); }

int placeLess(const ChsPlace& a, const ChsPlace& b)
{
    if (a.cylinder != b.cylinder)
        return a.cylinder < b.cylinder;
    if (a.head != b.head)
        return a.head < b.head;
    return a.sector < b.sector;
}

// A disk's items in address order; stable, so a table keeps its place before what it names.
void sortItems(const SurveyedDisk& disk)
{
    SurveyedItem* items = surveyState.items + disk.firstItem;
    for (uint16_t i = 1; i < disk.itemCount; i++) {
        SurveyedItem moving = items[i];
        uint16_t j = i;
        for (; j > 0 && placeLess(moving.first, items[j - 1].first); j--)
            items[j] = items[j - 1];
        items[j] = moving;
    }
}

// What lies beyond cylinder 1023 gets no row of its own: the filter cannot tell those sectors
// apart. The disk's area row stands for all of them.
void appendRowsOf(const SurveyedDisk& disk)
{
    sortItems(disk);
    for (uint16_t i = 0; i < disk.itemCount; i++) {
        const SurveyedItem& item = surveyState.items[disk.firstItem + i];
        if (item.flags & surveyedPastLimit)
            continue;
        if (item.kind != kindBoot) {
            appendRecord(disk.drive, kindLetter((RowKind)item.kind, 0), item.first);
            continue;
        }
        appendRecord(disk.drive, kindLetter(kindBoot, item.letter), item.first);
        if (!(item.flags & surveyedDataPastLimit))
            appendRecord(disk.drive, kindLetter(kindData, item.letter), item.data);
    }
    if (disk.hasPastLimitArea)
        appendRecord(disk.drive, kindLetter(kindData, pastLimitLetter),
                     ChsPlace{pastLimitCylinder, pastLimitHead, pastLimitSector});
}

void fillRow(TableRow& row, const SurveyRecord& record)
{
    row.drive.stored = record.drive;
    row.kindLetter.stored = record.kindLetter;
    row.cylinder.stored = record.place.cylinder;
    row.head.stored = record.place.head;
    row.sector.stored = record.place.sector;
    row.mode.stored = modeWrite;
}
}  // namespace

const SurveyedDisk* surveyedDisk(uint8_t drive)
{
    for (int d = 0; d < surveyState.diskCount; d++)
        if (surveyState.disks[d].drive == drive)
            return &surveyState.disks[d];
    return nullptr;
}

int sharesPastLimitArea(const SurveyedItem& item)
{
    const SurveyedDisk* disk = surveyedDisk(item.drive);
    return item.kind == kindBoot && disk && disk->hasPastLimitArea &&
           (item.flags & (surveyedPastLimit | surveyedDataPastLimit | surveyedReachesPastLimit));
}

void runSurvey()
{
    startSurvey();
    // Hard disks are 80h to FFh; past FFh the 8-bit drive number would wrap to the floppies.
    for (int drive = firstHardDisk; drive <= lastHardDisk && walkDisk((uint8_t)drive); drive++) {
    }
    giveDriveLetters();
    for (int d = 0; d < surveyState.diskCount; d++)
        appendRowsOf(surveyState.disks[d]);
    for (int i = 0; i < surveyState.recordCount; i++)
        fillRow(initialTable.rows[i], surveyState.records[i]);
    // The extra rows stand behind row 25, where no drive argument's row reaches them.
    for (int i = 0; i < surveyState.extraCount; i++) {
        TableRow& row = initialTable.rows[surveyState.recordCount + i];
        fillRow(row, surveyState.extraRecords[i]);
        row.mode.stored = modeSystem;
    }
    initialTable.count = (int16_t)(surveyState.recordCount + surveyState.extraCount);
    initialTable.applyMode(4, keep);
}

PastLimitPartitions pastLimitPartitions(uint8_t drive)
{
    PastLimitPartitions found = {0, 0};
    for (uint16_t i = 0; i < surveyState.itemCount; i++) {
        const SurveyedItem& item = surveyState.items[i];
        if (item.drive != drive || !sharesPastLimitArea(item))
            continue;
        if (item.letter == noLetter)
            found.unlettered++;
        else
            found.letters |= (uint32_t)1 << item.letter;
    }
    return found;
}

uint8_t pastLimitDrive(int n)
{
    for (int d = 0; d < surveyState.diskCount; d++)
        if (surveyState.disks[d].hasPastLimitArea && n-- == 0)
            return surveyState.disks[d].drive;
    return 0;
}

uint32_t megabytesBelowLimit(uint8_t drive)
{
    const SurveyedDisk* disk = surveyedDisk(drive);
    return disk ? (uint32_t)disk->geometry.heads * disk->geometry.sectors / 2 : 0;
}

uint8_t firstDriveLeftOut() { return surveyState.firstDriveLeftOut; }

int surveyedDiskCount() { return surveyState.diskCount; }
