// The main routine of dskward: the editor, the usage text, or installation from the command line.
#include "table/dskward_main.h"

#include "driver/extended_handling_text.h"
#include "driver/install_into_memory.h"
#include "driver/resident_filters.h"
#include "screen/installation_notice.h"
#include "screen/standard_output.h"
#include "table/command_line.h"
#include "table/exit_status.h"
#include "table/generator_run.h"
#include "table/resident_listing.h"
#include "table/working_table.h"

namespace {
const char* const usageLines[] = {
    "",
    "DSKWARD [/?] [D:M [D:M]]",
    "\t /L  lists the protectors resident in memory",
    "\t D: log disk",
    "\t M  acses mode:",
    "\t\tWrite - NO limits",
    "\t\tRead  - read only",
    "\t\tSystem   - same as,but warning to request write or formatting",
    "\t\tHidden - don't read/write",
    "\t\tIgnore - don't write, but return that is.",
    "\t Default - instalation of driver.",
    "\t Past cylinder 1023 tables and boot sectors share the area's mode.",
    "EXAMPLE:>DSKWARD A:I C:S E:H G:W",
    "A & B no write,without warning",
    "C and D - protected disks as SYStem",
    "E & H - not visible",
    "G and above - opened.",
};

const char* const bannerLines[] = {
    "",
    "Protect driver instalator.\tV 1.1",
    "(c) the dskward maintainers",
    "Made for DOS 3.0 and later",
};

const char installationNotice[] = "\nProtector installed into memory.\n";
// A filter of ours is resident already: the new one goes in front of it (nothing can take the old
// one out safely), and a request passes only where both let it; with the same table there is
// nothing to add.
const char anotherResident[] = "Another protector is resident: both apply, no mode gets looser until a restart.";
const char alreadyResident[] = "Protector already resident with this table: nothing installed.";


int writeLines(const char* const* lines, int count)
{
    int written = 1;
    for (int i = 0; i < count; i++)
        written = writeLine(lines[i]) && written;
    return written;
}

enum ResidentBefore { noneResident, othersResident, sameTableResident };

// What is resident already, compared with the table just built.
ResidentBefore residentBefore()
{
    ResidentFilters found;
    findResidentFilters(found);
    for (uint8_t i = 0; i < found.count; i++)
        if (residentMatchesTemplate(found.filters[i]))
            return sameTableResident;
    return found.count > 0 ? othersResident : noneResident;
}

// The generator's run on the working table, then install; returns (with the exit status) only
// when the same table is resident already. The run cuts the table to the 50 entries a driver file
// holds, so the build always succeeds.
int installFromCommandLine(int argc, char** argv)
{
    StandardOutputLines standardOutput;
    GeneratorRun run(workingRows(), argc, argv, standardOutput);
    runGenerator(run);
    uint8_t status = run.unusedArguments ? statusArgumentUnused : statusDone;
    ResidentBefore before = residentBefore();
    if (before == sameTableResident) {
        writeLine(alreadyResident);
        return status;
    }
    if (before == othersResident)
        writeLine(anotherResident);
    disableHiddenDrives(run.hiddenDrives);
    announceInstallation(installationNotice, extendedHandlingSentence((uint16_t)run.table->count));
    installIntoMemory(status);
}
}  // namespace

int writeBanner()
{
    return writeLines(bannerLines, sizeof bannerLines / sizeof bannerLines[0]) ? statusBanner : statusNotWritten;
}

int runDskward(int argc, char** argv)
{
    switch (chooseRunWay(argc, argv)) {
    case runWayEditor:
        runEditor();
        break;
    case runWayUsage:
        writeLines(usageLines, sizeof usageLines / sizeof usageLines[0]);
        break;
    case runWayList:
        return listResidentProtectors();
    case runWayInstall:
        return installFromCommandLine(argc, argv);
    }
    return writeBanner();
}
