#include "linux/survey_listing.h"

#include <cstdio>

#include "driver/build_driver_image.h"   // diskKeyOfRow
#include "driver/driver_table_listing.h"
#include "driver/extended_handling_text.h"
#include "driver/image_template.h"
#include "linux/attached_disks.h"
#include "linux/driver_dump.h"
#include "screen/host/disk_images.h"
#include "screen/host/output_status.h"
#include "table/drive_arguments.h"
#include "table/exit_status.h"
#include "table/generator_run.h"
#include "table/survey_notice.h"

namespace {
const char* const kindNames[8] = {"data", "MBR", "PART", "BOOT", "EXTND", "?????", "?????", "?????"};
// The one row of a disk's area beyond cylinder 1023, as the editor labels it.
const char pastLimitKind[] = ">1023";

const char columnHeads[] = "  #  kind   letter  drive  cyl  head  sec  mode    key        covers";
// Before the listing's own columns: "%3u  %-5s  %-6s  ".
enum : uint8_t { kindWidth = 5, letterWidth = 6 };

// The table --save builds, before it merges: the survey's rows with the drive arguments applied,
// in address order as the editor shows them.
IntervalTable listedTable;
// What --save writes from it.
IntervalTable savedTable;

// The rows' keys and modes in table order, as the filter would read them.
void rowsAsDriverTable(const IntervalTable& table, DriverTable& rows)
{
    rows.count = (uint16_t)(table.count < (int16_t)listedEntryLimit ? table.count : (int16_t)listedEntryLimit);
    for (uint16_t i = 0; i < rows.count; i++) {
        rows.entries[i].key = diskKeyOfRow(table.rows[i]);
        rows.entries[i].mode = (uint8_t)table.rows[i].mode.stored;
    }
}

// What --save says before it writes the file: the arguments that change nothing, then the
// survey's notices; without a disk, what the floppy rows' last one governs.
struct GatheredLines : LineOutput {
    std::vector<std::string> lines;
    void line(const char* text) override { lines.push_back(text); }
};

JsonValue disksJson()
{
    JsonValue disks = jsonArray();
    for (int i = 0; i < diskImageCount(); i++) {
        DiskImageFacts facts;
        if (diskImageFacts((uint8_t)(0x80 + i), &facts))
            disks.append(diskJson((uint8_t)(0x80 + i), facts));
    }
    return disks;
}

std::string rowLine(const DriverTable& rows, uint16_t i, const RowLabel& label)
{
    TextLine line;
    line.addDecimal((uint32_t)i + 1, 3).add("  ");
    uint8_t start = line.length;
    line.add(label.kind).padTo((uint8_t)(start + kindWidth)).add("  ");
    start = line.length;
    if (!label.letter.empty())
        line.add(label.letter.c_str()).addChar(':');
    else if (label.unlettered)
        line.addChar('-');
    line.padTo((uint8_t)(start + letterWidth)).add("  ");
    addEntryColumns(line, rows, i);
    return line.text;
}
}  // namespace

RowLabel labelOfRow(const TableRow& row)
{
    RowLabel label;
    label.kind = kindNames[row.kind()];
    if (row.kind() == kindData && row.letter() == pastLimitLetter)
        label.kind = pastLimitKind;
    else if ((row.kind() == kindData || row.kind() == kindBoot) && row.letter() < lettersCount)
        label.letter = std::string(1, (char)('A' + row.letter()));
    else if (row.kind() == kindData || row.kind() == kindBoot || row.kind() == kindPart)
        label.unlettered = true;
    return label;
}

int listSurveyedTable(int argc, char** argv, int json)
{
    GatheredLines told;
    GeneratorRun run;
    run.table = &savedTable;
    run.argc = argc;
    run.argv = argv;
    run.told = &told;
    run.beforeMerging = &listedTable;
    runGenerator(run);
    listedTable.sort();

    static DriverTable rows, file;
    rowsAsDriverTable(listedTable, rows);
    std::vector<RowLabel> labels;
    for (uint16_t i = 0; i < rows.count; i++)
        labels.push_back(labelOfRow(listedTable.rows[i]));
    // The survey keeps within the image's 50 entries, and merging only drops rows.
    uint16_t where;
    if (run.imageBytes != imageLength || readDriverTable(imageTemplate, file, &where) != tableRead) {
        std::fprintf(stderr, "dskward: the table has more rows than a driver file holds\n");
        return statusFailed;
    }
    std::vector<std::string> notices = told.lines;
    char text[surveyNoticeRoom];
    if (surveyNoHardDiskNotice(text))
        notices.push_back(text);

    std::string out;
    if (json) {
        TableDocument document;
        document.source = "list";
        document.disks = disksJson();
        document.notices = notices;
        document.driverFile = &file;
        document.rows = &rows;
        document.labels = &labels;
        out = jsonText(tableDocumentJson(document));
    } else {
        out = attachedDiskLines();
        for (const std::string& notice : notices)
            out += notice + "\n";
        out += std::string(columnHeads) + "\n";
        for (uint16_t i = 0; i < rows.count; i++)
            out += rowLine(rows, i, labels[i]) + "\n";
        TextLine extended;
        addExtendedHandling(extended, file);
        out += "As a driver file: " + driverFileSummary(file) + "\n" + extended.text + "\n";
    }
    std::fputs(out.c_str(), stdout);
    if (!finishStandardOutput())
        return statusFailed;
    return run.unusedArguments ? statusArgumentUnused : statusDone;
}
