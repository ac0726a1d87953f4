// The generator's run from the survey to the built image, the one way every front end takes:
// DSKWARD.COM's installation, and the Linux build's --save, --list and --edit. The survey, its
// rows copied into the table, the drive arguments applied in order (each that changes nothing
// told, then the survey's notices), and, to build, the table optimized, cut to a driver file's 50
// rows where it is longer (the rest left to the last row, at their strictest mode, and told), and
// the image built into the template.
#pragma once

#include <stdint.h>

#include "screen/text_line.h"
#include "table/interval_table.h"

struct GeneratorRun {
    GeneratorRun(IntervalTable& table, int argc, char** argv, LineOutput& told)
        : table(&table), argc(argc), argv(argv), told(&told)
    {
    }

    // What to run.
    IntervalTable* table;               // receives the survey's rows, then the arguments' modes
    int argc;                           // the drive arguments: argv[1] to argv[argc - 1]
    char** argv;
    LineOutput* told;                   // the arguments' lines and the survey's notices
    int build = 1;                      // 0: stop once the arguments are applied
    IntervalTable* beforeMerging = nullptr;   // when set, receives the table just before optimize

    // What came of it.
    int unusedArguments = 0;            // drive arguments that changed nothing
    uint32_t hiddenDrives = 0;          // letters whose data areas are Hidden (bit 0 = A), read
                                        // before optimize merges the letters away, and those a
                                        // driver file's last row takes Hidden
    uint16_t imageBytes = 0;            // 782 once built, 0 when not built
};

void runGenerator(GeneratorRun& run);
