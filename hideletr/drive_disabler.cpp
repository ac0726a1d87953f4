#include "hideletr/drive_disabler.h"

#include "screen/bios_dos.h"
#include "screen/standard_output.h"

namespace {
const char* const bannerLines[] = {
    "",
    "Drive disable.\tV 1.0",
    "(c) the dskward maintainers",
    "EXAMPLE>HIDELETR.COM A: B: G:",
    "",
};

void printBanner()
{
    for (const char* line : bannerLines)
        writeLine(line);
}
}  // namespace

int runDriveDisabler(int argc, char** argv)
{
    if (argc < 2) {
        printBanner();
        return disablerNoArgument;
    }
    for (int i = argc - 1; i >= 1; i--) {
        char* argument = argv[i];
        if (argument[0] >= 'a' && argument[0] <= 'z')
            argument[0] = (char)(argument[0] - 'a' + 'A');
        writeLine("");
        writeLine("disable drive ");
        writeLine(argument);
        if (!dosDisableDrive((uint8_t)(argument[0] - 'A'))) {
            printBanner();
            return disablerCallFailed;
        }
    }
    return disablerAllDisabled;
}
