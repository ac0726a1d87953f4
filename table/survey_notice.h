// What the command line and the editor say when the survey's 26 rows ran out: the first disk
// whose structures they could not all hold, and that what is not listed stays System.
#pragma once

enum { surveyNoticeRoom = 64 };   // characters of the longest notice, and its NUL

// 1 with the notice in text (surveyNoticeRoom bytes) when the survey left something out; 0 with
// an empty text when it listed everything.
int surveyLeftOutNotice(char* text);
