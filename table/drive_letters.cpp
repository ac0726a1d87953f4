// The drive letters DOS gives the hard disks' partitions, as a function of the walked disks alone.
// Only the FAT partitions get one, from C on, in three passes over the disks in BIOS order:
//  1. each disk's active FAT primary partition, or else its first FAT primary partition;
//  2. each disk's logical FAT drives, in chain order, disk after disk;
//  3. each disk's remaining FAT primary partitions, in table order.
// The walk records each disk's partitions in table order, with every chain at its entry, so the
// passes only pick from that order. On a disk of more than 2^32 sectors DOS gives no letter to a
// FAT partition that starts beyond cylinder 1023 (FreeDOS, measured): it takes none here either.
#include "table/disk_survey.h"
#include "table/survey_state.h"

namespace {
enum { lastLetter = 25 };   // Z

struct LetterGiver {
    uint8_t next = firstHardDiskLetter;
    void give(SurveyedItem& item)
    {
        if (next <= lastLetter)
            item.letter = next++;
    }
};

// A FAT partition that DOS gives a letter, primary or logical.
int takesLetter(const SurveyedItem& item)
{
    if (item.kind != kindBoot || !takesDriveLetter(item.type))
        return 0;
    const SurveyedDisk* disk = surveyedDisk(item.drive);
    return !(disk && disk->over2TiB && (item.flags & surveyedPastLimit));
}

int isLetteredPrimary(const SurveyedItem& item) { return takesLetter(item) && !(item.flags & surveyedLogical); }

template <class Visit> void forEachItemOf(const SurveyedDisk& disk, Visit visit)
{
    for (uint16_t i = 0; i < disk.itemCount; i++)
        visit(surveyState.items[disk.firstItem + i]);
}
}  // namespace

void giveDriveLetters()
{
    for (uint16_t i = 0; i < surveyState.itemCount; i++)
        surveyState.items[i].letter = noLetter;
    LetterGiver letters;
    for (int d = 0; d < surveyState.diskCount; d++) {
        SurveyedItem* chosen = nullptr;
        forEachItemOf(surveyState.disks[d], [&](SurveyedItem& item) {
            if (!isLetteredPrimary(item))
                return;
            if (!chosen || ((item.flags & surveyedActive) && !(chosen->flags & surveyedActive)))
                chosen = &item;
        });
        if (chosen)
            letters.give(*chosen);
    }
    for (int d = 0; d < surveyState.diskCount; d++)
        forEachItemOf(surveyState.disks[d], [&](SurveyedItem& item) {
            if (takesLetter(item) && (item.flags & surveyedLogical))
                letters.give(item);
        });
    for (int d = 0; d < surveyState.diskCount; d++)
        forEachItemOf(surveyState.disks[d], [&](SurveyedItem& item) {
            if (isLetteredPrimary(item) && item.letter == noLetter)
                letters.give(item);
        });
}

uint8_t lastDriveLetter()
{
    uint8_t last = 1;
    for (uint16_t i = 0; i < surveyState.itemCount; i++)
        if (surveyState.items[i].letter != noLetter && surveyState.items[i].letter > last)
            last = surveyState.items[i].letter;
    return last;
}

int isDriveLetterGiven(uint8_t letter)
{
    for (uint16_t i = 0; i < surveyState.itemCount; i++)
        if (surveyState.items[i].kind == kindBoot && surveyState.items[i].letter == letter)
            return 1;
    return 0;
}

int unletteredPast2TiB(int n, uint8_t* drive, uint8_t* type)
{
    for (uint16_t i = 0; i < surveyState.itemCount; i++) {
        const SurveyedItem& item = surveyState.items[i];
        if (item.kind != kindBoot || !takesDriveLetter(item.type) || takesLetter(item) || n-- > 0)
            continue;
        *drive = item.drive;
        *type = item.type;
        return 1;
    }
    return 0;
}
