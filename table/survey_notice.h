// What the command line and the editor say when the survey's 26 rows ran out: the first disk
// whose structures they could not all hold, and that what is not listed stays System; and what
// the editor says when the survey found no hard disk, where the platform has a word for that.
#pragma once

enum { surveyNoticeRoom = 64 };   // characters of the longest notice, and its NUL

// 1 with the notice in text (surveyNoticeRoom bytes) when the survey left something out; 0 with
// an empty text when it listed everything.
int surveyLeftOutNotice(char* text);

// 1 with the platform's notice (screen/no_hard_disk_notice.h) in text (surveyNoticeRoom bytes)
// when the survey found no hard disk and the platform has one; 0 with an empty text otherwise.
int surveyNoHardDiskNotice(char* text);
