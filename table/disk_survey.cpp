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

uint8_t kindLetter(RowKind kind, uint8_t letter) { return (uint8_t)(kind | (letter & 0x1F) << 3); }

// Where the rows go: counted, and kept as records while the table has room.
struct RowSink {
    int keep;
    int count = 0;

    explicit RowSink(int keep) : keep(keep) {}

    void add(uint8_t drive, uint8_t kindLetterByte, ChsPlace place)
    {
        if (keep && count < surveyRowLimit)
            surveyState.records[count] = SurveyRecord{drive, kindLetterByte, place};
        count++;
    }
};

// What finds the table full is left to its last row, which becomes a System row: without a row of
// its own a structure would fall under the row before it, often a data area open for writing.
void leaveTheRestToTheLastRow()
{
    SurveyRecord& last = surveyState.records[surveyRowLimit - 1];
    surveyState.firstDriveLeftOut = last.drive;
    if ((last.kindLetter & 7) == kindData)
        last.kindLetter = kindLetter(kindPart, noLetter);
}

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

// Consecutive extended tables and partitions without a letter, which can become one row when the
// rows do not fit the table: a PART row, System or the stricter mode that partitions without a
// letter take (table/drive_arguments.h).
struct UnletteredRun {
    int open = 0, holdsPartition = 0;
    ChsPlace start{};

    static int belongs(const SurveyedItem& item)
    {
        return item.kind == kindExtended || (item.kind == kindBoot && item.letter == noLetter);
    }
    void take(const SurveyedItem& item)
    {
        if (!open)
            start = item.first;
        open = 1;
        holdsPartition = holdsPartition || item.kind == kindBoot;
    }
    void close(RowSink& rows, uint8_t drive)
    {
        if (open)
            rows.add(drive, kindLetter(holdsPartition ? kindPart : kindExtended, holdsPartition ? noLetter : 0), start);
        open = holdsPartition = 0;
    }
};

// What lies beyond cylinder 1023 gets no row of its own: the filter cannot tell those sectors
// apart. The disk's area row stands for all of them.
void addRowsOf(const SurveyedDisk& disk, RowSink& rows, int mergeUnlettered)
{
    UnletteredRun run;
    for (uint16_t i = 0; i < disk.itemCount; i++) {
        const SurveyedItem& item = surveyState.items[disk.firstItem + i];
        if (item.flags & surveyedPastLimit)
            continue;
        if (mergeUnlettered && UnletteredRun::belongs(item)) {
            run.take(item);
            continue;
        }
        run.close(rows, disk.drive);
        if (item.kind != kindBoot) {
            rows.add(disk.drive, kindLetter((RowKind)item.kind, 0), item.first);
            continue;
        }
        rows.add(disk.drive, kindLetter(kindBoot, item.letter), item.first);
        if (!(item.flags & surveyedDataPastLimit))
            rows.add(disk.drive, kindLetter(kindData, item.letter), item.data);
    }
    run.close(rows, disk.drive);
    if (disk.hasPastLimitArea)
        rows.add(disk.drive, kindLetter(kindData, pastLimitLetter), ChsPlace{pastLimitCylinder, pastLimitHead, pastLimitSector});
}

// The floppy rows, then every disk's in address order.
int addRows(RowSink& rows, int mergeUnlettered)
{
    for (const SurveyRecord& floppy : floppyRecords)
        rows.add(floppy.drive, floppy.kindLetter, floppy.place);
    for (int d = 0; d < surveyState.diskCount; d++)
        addRowsOf(surveyState.disks[d], rows, mergeUnlettered);
    return rows.count;
}

// The hard disks' structural rows start as System, every other row as Write.
void fillRow(TableRow& row, const SurveyRecord& record)
{
    row.drive.stored = record.drive;
    row.kindLetter.stored = record.kindLetter;
    row.cylinder.stored = record.place.cylinder;
    row.head.stored = record.place.head;
    row.sector.stored = record.place.sector;
    row.mode.stored = record.drive >= firstHardDisk && (record.kindLetter & 7) != kindData ? modeSystem : modeWrite;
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
    surveyState = SurveyState();
    surveyState.firstDriveLeftOut = noDriveLeftOut;
    // Hard disks are 80h to FFh; past FFh the 8-bit drive number would wrap to the floppies.
    for (int drive = firstHardDisk; drive <= lastHardDisk && walkDisk((uint8_t)drive); drive++) {
    }
    giveDriveLetters();
    for (int d = 0; d < surveyState.diskCount; d++)
        sortItems(surveyState.disks[d]);
    // Every row as it is where the table has room for them all; else the partitions without a
    // letter give way first, so that every drive DOS letters keeps its rows.
    RowSink counted(0);
    surveyState.unletteredMerged = (uint8_t)(addRows(counted, 0) > surveyRowLimit);
    RowSink rows(1);
    if (addRows(rows, surveyState.unletteredMerged) > surveyRowLimit)
        leaveTheRestToTheLastRow();
    surveyState.recordCount = (uint8_t)(rows.count < surveyRowLimit ? rows.count : surveyRowLimit);
    for (int i = 0; i < surveyState.recordCount; i++)
        fillRow(initialTable.rows[i], surveyState.records[i]);
    initialTable.count = surveyState.recordCount;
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

int hasStructuresPastLimit(uint8_t drive)
{
    for (uint16_t i = 0; i < surveyState.itemCount; i++)
        if (surveyState.items[i].drive == drive && (surveyState.items[i].flags & surveyedPastLimit))
            return 1;
    return 0;
}

uint32_t megabytesBelowLimit(uint8_t drive)
{
    const SurveyedDisk* disk = surveyedDisk(drive);
    return disk ? (uint32_t)disk->geometry.heads * disk->geometry.sectors / 2 : 0;
}

int partitionOfRow(const TableRow& row, RowPartition* partition)
{
    if (row.kind() != kindBoot && row.kind() != kindExtended)
        return 0;
    for (uint16_t i = 0; i < surveyState.itemCount; i++) {
        const SurveyedItem& item = surveyState.items[i];
        if (item.drive == row.drive.stored && item.kind == row.kind() && !(item.flags & surveyedPastLimit) &&
            item.first.cylinder == row.cylinder.stored && item.first.head == row.head.stored &&
            item.first.sector == row.sector.stored) {
            *partition = RowPartition{item.type, item.sectors};
            return 1;
        }
    }
    return 0;
}

uint8_t firstDriveLeftOut() { return surveyState.firstDriveLeftOut; }

int surveyedDiskCount() { return surveyState.diskCount; }
