#include "linux/survey_listing.h"

#include <cstdio>

#include "driver/build_driver_image.h"
#include "driver/driver_table_listing.h"
#include "driver/image_template.h"
#include "linux/driver_dump.h"
#include "screen/host/disk_images.h"
#include "screen/host/output_status.h"
#include "table/command_line.h"
#include "table/disk_survey.h"
#include "table/survey_notice.h"

namespace {
const char* const kindNames[8] = {"data", "MBR", "PART", "BOOT", "EXTND", "?????", "?????", "?????"};

const char columnHeads[] = "  #  kind   letter  drive  cyl  head  sec  mode    key        covers";
// Before the listing's own columns: "%3u  %-5s  %-6s  ".
enum : uint8_t { kindWidth = 5, letterWidth = 6 };

enum { statusListed = 0, statusNotWritten = 1 };

// The table --save builds, before it merges: the survey's rows with the drive arguments applied,
// in address order as the editor shows them.
IntervalTable listedTable;
// What --save writes from it.
IntervalTable savedTable;

// The rows' keys and modes in table order, as the filter would read them.
void rowsAsDriverTable(const IntervalTable& table, DriverTable& rows)
{
    rows.count = (uint16_t)(table.count < (int16_t)tableCapacity ? table.count : (int16_t)tableCapacity);
    for (uint16_t i = 0; i < rows.count; i++) {
        rows.entries[i].key = diskKeyOfRow(table.rows[i]);
        rows.entries[i].mode = (uint8_t)table.rows[i].mode.stored;
    }
}

// The driver file --save writes from the table: merged, then built.
int savedDriverTable(const IntervalTable& table, DriverTable& file)
{
    savedTable.copyFrom(table);
    savedTable.optimize();
    if (buildDriverImage(savedTable) != imageLength)
        return 0;
    uint16_t where;
    return readDriverTable(imageTemplate, file, &where) == tableRead;
}

std::vector<std::string> surveyNotices()
{
    std::vector<std::string> notices;
    char text[surveyNoticeRoom];
    if (surveyLeftOutNotice(text) || surveyNoHardDiskNotice(text))
        notices.push_back(text);
    return notices;
}

std::string diskLine(uint8_t drive, const char* image, int heads, int sectors)
{
    TextLine line;
    addDriveName(line, drive);
    return std::string(line.text) + " " + image + ": " + std::to_string(heads) + " heads x " +
           std::to_string(sectors) + " sectors";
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
    line.padTo((uint8_t)(start + letterWidth)).add("  ");
    addEntryColumns(line, rows, i);
    return line.text;
}
}  // namespace

RowLabel labelOfRow(const TableRow& row)
{
    RowLabel label;
    label.kind = kindNames[row.kind()];
    if (row.kind() == kindData || row.kind() == kindBoot)
        label.letter = std::string(1, (char)('A' + (row.kindLetter.stored >> 3)));
    return label;
}

int listSurveyedTable(const std::vector<char*>& words, const std::vector<const char*>& disks, int json)
{
    runSurvey();
    listedTable.copyFrom(initialTable);
    for (char* word : words)
        applyDriveArgument(listedTable, word);
    listedTable.sort();

    static DriverTable rows, file;
    rowsAsDriverTable(listedTable, rows);
    std::vector<RowLabel> labels;
    for (uint16_t i = 0; i < rows.count; i++)
        labels.push_back(labelOfRow(listedTable.rows[i]));
    // The survey keeps within the image's 50 entries, and merging only drops rows.
    if (!savedDriverTable(listedTable, file))
        return statusNotWritten;

    std::string out;
    if (json) {
        TableDocument document;
        document.source = "list";
        for (size_t d = 0; d < disks.size(); d++) {
            int heads = 0, sectors = 0;
            diskImageGeometry((uint8_t)(0x80 + d), &heads, &sectors);
            document.disks.append(diskJson((uint8_t)(0x80 + d), disks[d], heads, sectors));
        }
        document.notices = surveyNotices();
        document.driverFile = &file;
        document.rows = &rows;
        document.labels = &labels;
        out = jsonText(tableDocumentJson(document));
    } else {
        for (size_t d = 0; d < disks.size(); d++) {
            int heads = 0, sectors = 0;
            diskImageGeometry((uint8_t)(0x80 + d), &heads, &sectors);
            out += diskLine((uint8_t)(0x80 + d), disks[d], heads, sectors) + "\n";
        }
        for (const std::string& notice : surveyNotices())
            out += notice + "\n";
        out += std::string(columnHeads) + "\n";
        for (uint16_t i = 0; i < rows.count; i++)
            out += rowLine(rows, i, labels[i]) + "\n";
        TextLine extended;
        addExtendedHandling(extended, file);
        out += "As a driver file: " + driverFileSummary(file) + "\n" + extended.text + "\n";
    }
    std::fputs(out.c_str(), stdout);
    return finishStandardOutput() ? statusListed : statusNotWritten;
}
