#include "table/survey_notice.h"

#include "screen/no_hard_disk_notice.h"
#include "table/disk_survey.h"

namespace {
enum : uint8_t { hardDiskBit = 0x80 };   // drives 80h and up are the hard disks

// The disk is named as the editor's drive cells name it: HD and its number from 0.
const char before[] = "Table full from HD";
const char after[] = " on: partitions not listed stay System";

char* append(char* at, const char* text)
{
    while (*text)
        *at++ = *text++;
    return at;
}
}  // namespace

int surveyLeftOutNotice(char* text)
{
    text[0] = 0;
    uint8_t drive = surveyState.firstDriveLeftOut;
    if (drive == noDriveLeftOut)
        return 0;
    char* at = append(text, before);
    uint8_t number = (uint8_t)(drive & 0x7F);
    if (number >= 100)
        *at++ = (char)('0' + number / 100);
    if (number >= 10)
        *at++ = (char)('0' + number / 10 % 10);
    *at++ = (char)('0' + number % 10);
    at = append(at, after);
    *at = 0;
    return 1;
}

int surveyNoHardDiskNotice(char* text)
{
    text[0] = 0;
    const char* notice = noHardDiskNotice();
    if (!notice || surveyState.extraCount)
        return 0;
    for (int i = 0; i < surveyState.recordCount; i++)
        if (surveyState.records[i].bytes[recordDrive] & hardDiskBit)
            return 0;
    int length = 0;
    while (notice[length] && length < surveyNoticeRoom - 1) {
        text[length] = notice[length];
        length++;
    }
    text[length] = 0;
    return 1;
}
