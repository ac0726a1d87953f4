#include "table/generator_run.h"

#include "driver/build_driver_image.h"
#include "table/command_line.h"
#include "table/disk_survey.h"
#include "table/drive_arguments.h"
#include "driver/driver_table_listing.h"
#include "driver/image_layout.h"
#include "screen/text_line.h"
#include "table/survey_notice.h"

namespace {
// A driver file holds 50 entries. What stands behind the 50th row even merged is left to it, at
// the strictest mode of them all, so that nothing there is less protected than the rows said;
// one line names the drives that lose their rows ("More than 50 rows even merged: G: H: left to
// the last row, Hidden"). Returns those drives' letters as bits when the last row is Hidden.
uint32_t leaveTheRestToTheFileLastRow(IntervalTable& table, LineOutput& told)
{
    if (table.count <= (int16_t)tableCapacity)
        return 0;
    TableRow& last = table.rows[tableCapacity - 1];
    int16_t mode = (int16_t)last.mode.stored;
    uint32_t letters = 0, disks = 0;
    for (int r = tableCapacity; r < table.count; r++) {
        const TableRow& row = table.rows[r];
        mode = stricterMode(mode, (int16_t)row.mode.stored);
        if ((row.kind() == kindData || row.kind() == kindBoot) && row.letter() < lettersCount)
            letters |= (uint32_t)1 << row.letter();
        else if (row.drive.stored >= firstHardDisk && row.drive.stored < firstHardDisk + 32)
            disks |= (uint32_t)1 << (row.drive.stored - firstHardDisk);
    }
    last.mode.stored = (uint16_t)mode;
    table.count = (int16_t)tableCapacity;
    TextLine line;
    line.add("More than 50 rows even merged:");
    addDriveLetters(line, letters);
    for (uint8_t disk = 0; !letters && disk < 32; disk++)
        if (disks >> disk & 1)
            addDriveName(line.addChar(' '), (uint8_t)(firstHardDisk + disk));
    line.add(" left to the last row, ").add(accessModeName((uint8_t)mode));
    told.line(line.text);
    return mode == modeHidden ? letters : 0;
}
}  // namespace

void runGenerator(GeneratorRun& run)
{
    IntervalTable& table = *run.table;
    runSurvey();
    table.copyFrom(initialTable);
    run.unusedArguments = applyDriveArguments(table, run.argc, run.argv, *run.told);
    char notice[surveyNoticeRoom];
    for (int i = 0; surveyNotice(i, notice); i++)
        run.told->line(notice);
    // Beyond cylinder 1023 the structures have no rows of their own: an area left Write leaves
    // them writable, which is said where it is so.
    for (int r = 0; r < table.count; r++) {
        const TableRow& row = table.rows[r];
        if (row.kind() == kindData && row.letter() == pastLimitLetter && row.mode.stored == modeWrite &&
            writableStructuresNotice((uint8_t)row.drive.stored, notice))
            run.told->line(notice);
    }
    run.hiddenDrives = hiddenDrives(table);
    if (run.beforeMerging)
        run.beforeMerging->copyFrom(table);
    if (!run.build)
        return;
    table.optimize();
    run.hiddenDrives |= leaveTheRestToTheFileLastRow(table, *run.told);
    run.imageBytes = buildDriverImage(table);
}
