// Which partition DOS calls C:, D:, ...: each FAT partition of a test's disks holds WHO.TXT with its
// own volume label; DOS copies every drive's WHO.TXT onto the floppy as LETTER.TXT, and the test
// reads the labels back in letter order.
#pragma once

#include <string>
#include <vector>

#include "tests/dosbox/int13_results.h"
#include "tests/freedos/freedos_harness.h"

// COPY C:\WHO.TXT A:\C.TXT, and so on up to lastLetter.
inline void copyEachDrivesLabel(FreedosRun& dos, char lastLetter)
{
    for (char letter = 'C'; letter <= lastLetter; letter++)
        dos.addCommand(std::string("COPY ") + letter + ":\\WHO.TXT A:\\" + letter + ".TXT");
}

// What DOS read as WHO.TXT of each drive from C: on; empty where it read nothing, and none after
// the last it read.
inline std::vector<std::string> labelsByLetter(const FreedosRun& dos, char lastLetter)
{
    std::vector<std::string> labels;
    for (char letter = 'C'; letter <= lastLetter; letter++) {
        std::vector<std::string> lines = resultLines(dos.readText(std::string(1, letter) + ".TXT"));
        labels.push_back(lines.empty() ? "" : lines[0]);
    }
    while (!labels.empty() && labels.back().empty())
        labels.pop_back();
    return labels;
}
