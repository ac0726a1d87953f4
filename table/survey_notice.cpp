#include "table/survey_notice.h"

#include "driver/driver_table_listing.h"
#include "screen/no_hard_disk_notice.h"
#include "table/disk_survey.h"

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

// Where cylinder 1023 ends: heads x sectors x 1024 x 512 bytes, in megabytes or gigabytes ("8 GB"
// at 255 x 63, "504 MB" at 16 x 63).
void addLimitSize(Notice& notice, const SurveyedDisk& disk)
{
    uint32_t megabytes = (uint32_t)disk.geometry.heads * disk.geometry.sectors / 2;
    if (megabytes >= 1024)
        notice.addDecimal((megabytes + 512) / 1024).add(" GB");
    else
        notice.addDecimal(megabytes).add(" MB");
}

void pastLimitNotice(const SurveyedDisk& disk, Notice& notice)
{
    addDriveName(notice, disk.drive);
    notice.add(":");
    // The drives in letter order, then how many partitions without a letter.
    int lettered = 0, unlettered = 0;
    for (uint8_t letter = firstHardDiskLetter; letter <= noLetter; letter++) {
        for (uint16_t i = 0; i < disk.itemCount; i++) {
            const SurveyedItem& item = surveyState.items[disk.firstItem + i];
            if (item.letter != letter || !sharesPastLimitArea(item))
                continue;
            if (letter == noLetter) {
                unlettered++;
                continue;
            }
            notice.add(" ").addChar((char)('A' + letter)).addChar(':');
            lettered++;
        }
    }
    if (unlettered)
        notice.add(lettered ? " and " : " ").addDecimal((uint32_t)unlettered)
            .add(lettered ? " more" : "").add(unlettered == 1 ? " partition" : " partitions");
    int total = lettered + unlettered;
    if (!total)
        notice.add(" extended tables");
    notice.add(total == 1 ? " lies past " : " lie past ");
    addLimitSize(notice, disk);
    notice.add(total == 1 ? " and has a mode of its own" : " and share one mode");
}

// The disks with an area beyond cylinder 1023, in order; the n-th of them or null.
const SurveyedDisk* pastLimitDisk(int n)
{
    for (int d = 0; d < surveyState.diskCount; d++)
        if (surveyState.disks[d].hasPastLimitArea && n-- == 0)
            return &surveyState.disks[d];
    return nullptr;
}
}  // namespace

int surveyLeftOutNotice(char* text)
{
    text[0] = 0;
    uint8_t drive = surveyState.firstDriveLeftOut;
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
    if (surveyState.firstDriveLeftOut != noDriveLeftOut) {
        if (index == 0)
            return surveyLeftOutNotice(text);
        index--;
    }
    const SurveyedDisk* disk = pastLimitDisk(index);
    if (!disk)
        return 0;
    Notice notice;
    pastLimitNotice(*disk, notice);
    copyOut(notice.text, text);
    return 1;
}

int surveyNoHardDiskNotice(char* text)
{
    text[0] = 0;
    const char* notice = noHardDiskNotice();
    if (!notice || surveyState.diskCount)
        return 0;
    copyOut(notice, text);
    return 1;
}
