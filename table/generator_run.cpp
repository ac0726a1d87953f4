#include "table/generator_run.h"

#include "driver/build_driver_image.h"
#include "table/command_line.h"
#include "table/disk_survey.h"
#include "table/drive_arguments.h"
#include "table/survey_notice.h"

void runGenerator(GeneratorRun& run)
{
    IntervalTable& table = *run.table;
    runSurvey();
    table.copyFrom(initialTable);
    run.unusedArguments = applyDriveArguments(table, run.argc, run.argv, *run.told);
    char notice[surveyNoticeRoom];
    for (int i = 0; surveyNotice(i, notice); i++)
        run.told->line(notice);
    run.hiddenDrives = hiddenDrives(table);
    if (run.beforeMerging)
        run.beforeMerging->copyFrom(table);
    if (!run.build)
        return;
    table.optimize();
    run.imageBytes = buildDriverImage(table);
}
