// What the Linux build tells beside its listing or report (the drive arguments that change
// nothing, the survey's notices, a disk given twice, a disk image that a save changes): on
// standard error, so that standard output holds only what a script reads. Each line is shown
// safely (screen/host/shown_name.h), for the generator's lines quote drive arguments as typed.
// DSKWARD.COM has one output and says them there.
#pragma once

#include <string>
#include <vector>

#include "screen/text_line.h"

// One line on standard error, standard output flushed first so that the two keep their order on
// one terminal.
void sayNotice(const std::string& text);

// The generator's lines, said as they come (shown) and kept (lines), for a document that holds
// them itself (--list --json).
struct NoticeLines : LineOutput {
    int shown = 1;
    std::vector<std::string> lines;
    void line(const char* text) override;
};
