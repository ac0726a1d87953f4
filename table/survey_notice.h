// What the command line and the editor say about the survey: that its rows ran out (the first
// disk whose structures they could not all hold, and that what is not listed stays System); for
// each disk with partitions beyond cylinder 1023, that those share one mode, and, where that mode
// is Write, that the structures there are writable; the FAT partitions DOS gives no letter on a
// disk over 2 TB; and what the editor says when the survey found no hard disk, where the platform
// has a word for that.
#pragma once

#include <stdint.h>

enum { surveyNoticeRoom = 80 };   // characters of the longest notice, and its NUL

// 1 with the notice in text (surveyNoticeRoom bytes) when the survey left something out; 0 with
// an empty text when it listed everything.
int surveyLeftOutNotice(char* text);

// The survey's notices in order: the one above, then one per disk with an area beyond cylinder
// 1023 ("HD0: D: E: lie past 8 GB and share one mode"), then one per FAT partition that DOS gives
// no letter on a disk over 2 TB ("HD0: a FAT32 partition past 8 GB on a disk over 2 TB: DOS gives
// it no letter"). surveyNotice gives notice index into text; 0 with an empty text when there is
// no such notice.
int surveyNotice(int index, char* text);

// For a drive whose area beyond cylinder 1023 has the mode Write while tables or boot sectors lie
// there: "HD0: the tables and boot sectors past 8 GB are writable: they share the area's mode".
// 1 with it in text (surveyNoticeRoom bytes), 0 with an empty text when the drive has none there.
int writableStructuresNotice(uint8_t drive, char* text);

// When the survey's rows, merged as optimize merges them (F7), are more than a driver file holds:
// "Over 50 rows even merged (F7): Y: Z: left to the last row", naming the drives whose rows lie
// behind the 50th. For the editor, which saves its table as it stands; the command line says so
// itself once its arguments have set the modes. 1 with it in text, 0 with an empty text.
int surveyOverFileNotice(char* text);

// 1 with the platform's notice (screen/no_hard_disk_notice.h) in text (surveyNoticeRoom bytes)
// when the survey found no hard disk and the platform has one; 0 with an empty text otherwise.
int surveyNoHardDiskNotice(char* text);
