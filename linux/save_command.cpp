#include "linux/save_command.h"

#include <cstdio>

#include "driver/extended_handling_text.h"
#include "driver/image_template.h"
#include "screen/host/output_status.h"
#include "screen/host/whole_file_write.h"
#include "screen/standard_output.h"
#include "table/exit_status.h"
#include "table/generator_run.h"
#include "table/working_table.h"

int saveDriverFileFromArguments(const char* path, int argc, char** argv)
{
    StandardOutputLines standardOutput;
    GeneratorRun run;
    run.table = &workingRows();
    run.argc = argc;
    run.argv = argv;
    run.told = &standardOutput;
    runGenerator(run);
    // The survey keeps within the image's 50 entries, and optimize only drops rows, so the image
    // is built; it is the one DSKWARD.COM would have made resident.
    WholeFileWrite write;
    int written = write.begin(path);
    if (written) {
        write.write(imageTemplate, imageLength);   // a failed write fails the finish, which says why
        written = write.finish();
    }
    if (!written) {
        std::fflush(stdout);
        std::fprintf(stderr, "dskward: %s: %s\n", path, write.why().c_str());
        return statusFailed;
    }
    std::printf("\nDriver file %s written (%u bytes).\n%s\n", path, (unsigned)imageLength,
                extendedHandlingSentence((uint16_t)run.table->count));
    if (!finishStandardOutput())
        return statusFailed;
    return run.unusedArguments ? statusArgumentUnused : statusDone;
}
