/*
 * Writes notices to standard error and keeps each line as it came, whether or not it is shown.
 */
#include "linux/notice_lines.h"

#include <cstdio>

#include "screen/host/shown_name.h"

void sayNotice(const std::string& text)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", lineShownSafely(text).c_str());
}

void NoticeLines::line(const char* text)
{
    lines.push_back(text);
    if (shown)
        sayNotice(text);
}
