#include "table/survey_notice.h"

#include "driver/driver_table_listing.h"
#include "screen/no_hard_disk_notice.h"
#include "table/command_line.h"
#include "table/disk_survey.h"
#include "table/drive_arguments.h"
#include "table/interval_table.h"

namespace {
using Notice = TextLine;

// A notice into the caller's text, cut to its room.
void copyOut(const char* notice, char* text)
{
    int i = 0;
    for (; notice[i] && i < surveyNoticeRoom - 1; i++)
        text[i] = notice[i];
    text[i] = 0;
}

// Where cylinder 1023 ends, in megabytes or gigabytes ("8 GB" at 255 x 63, "504 MB" at 16 x 63).
void addLimitSize(Notice& notice, uint8_t drive)
{
    uint32_t megabytes = megabytesBelowLimit(drive);
    if (megabytes >= 1024)
        notice.addDecimal((megabytes + 512) / 1024).add(" GB");
    else
        notice.addDecimal(megabytes).add(" MB");
}

void pastLimitNotice(uint8_t drive, Notice& notice)
{
    addDriveName(notice, drive);
    notice.add(":");
    // The drives in letter order, then how many partitions without a letter.
    PastLimitPartitions sharing = pastLimitPartitions(drive);
    int lettered = addDriveLetters(notice, sharing.letters), unlettered = sharing.unlettered;
    if (unlettered)
        notice.add(lettered ? " and " : " ").addDecimal((uint32_t)unlettered)
            .add(lettered ? " more" : "").add(unlettered == 1 ? " partition" : " partitions");
    int total = lettered + unlettered;
    if (!total)
        notice.add(" extended tables");
    notice.add(total == 1 ? " lies past " : " lie past ");
    addLimitSize(notice, drive);
    notice.add(total == 1 ? " and has a mode of its own" : " and share one mode");
}
// "HD0: a FAT32 partition past 8 GB on a disk over 2 TB: DOS gives it no letter"
void unletteredPast2TiBNotice(uint8_t drive, uint8_t type, Notice& notice)
{
    addDriveName(notice, drive);
    notice.add(": a ").add(type == 0x0B || type == 0x0C ? "FAT32" : type == 0x01 ? "FAT12" : "FAT16");
    notice.add(" partition past ");
    addLimitSize(notice, drive);
    notice.add(" on a disk over 2 TB: DOS gives it no letter");
}
}  // namespace

int surveyLeftOutNotice(char* text)
{
    text[0] = 0;
    uint8_t drive = firstDriveLeftOut();
    if (drive == noDriveLeftOut)
        return 0;
    Notice notice;
    notice.add("Table full from ");
    addDriveName(notice, drive);
    notice.add(" on: partitions not listed stay System");
    copyOut(notice.text, text);
    return 1;
}

int surveyNotice(int index, char* text)
{
    text[0] = 0;
    if (firstDriveLeftOut() != noDriveLeftOut) {
        if (index == 0)
            return surveyLeftOutNotice(text);
        index--;
    }
    Notice notice;
    if (uint8_t drive = pastLimitDrive(index)) {
        pastLimitNotice(drive, notice);
    } else {
        int disks = 0;
        while (pastLimitDrive(disks))
            disks++;
        uint8_t type;
        if (!unletteredPast2TiB(index - disks, &drive, &type))
            return 0;
        unletteredPast2TiBNotice(drive, type, notice);
    }
    copyOut(notice.text, text);
    return 1;
}

int writableStructuresNotice(uint8_t drive, char* text)
{
    text[0] = 0;
    if (!hasStructuresPastLimit(drive))
        return 0;
    Notice notice;
    addDriveName(notice, drive);
    notice.add(": the tables and boot sectors past ");
    addLimitSize(notice, drive);
    notice.add(" are writable: they share the area's mode");
    copyOut(notice.text, text);
    return 1;
}

int surveyOverFileNotice(char* text)
{
    text[0] = 0;
    // The survey's rows stand in address order: merging drops each row of its predecessor's mode.
    uint16_t entries = 0;
    uint32_t letters = 0;
    for (int r = 0; r < initialTable.count; r++) {
        const TableRow& row = initialTable.rows[r];
        if (r == 0 || row.mode.stored != initialTable.rows[r - 1].mode.stored)
            entries++;
        if (entries > tableCapacity && (row.kind() == kindData || row.kind() == kindBoot) && row.letter() < lettersCount)
            letters |= (uint32_t)1 << row.letter();
    }
    if (entries <= tableCapacity)
        return 0;
    Notice notice;
    notice.add("Over 50 rows even merged (F7):");
    addDriveLetters(notice, letters);
    notice.add(" left to the last row");
    copyOut(notice.text, text);
    return 1;
}

int surveyNoHardDiskNotice(char* text)
{
    text[0] = 0;
    const char* notice = noHardDiskNotice();
    if (!notice || surveyedDiskCount())
        return 0;
    copyOut(notice, text);
    return 1;
}
