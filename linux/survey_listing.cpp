#include "linux/survey_listing.h"

#include <cstdio>

#include "driver/build_driver_image.h"   // diskKeyOfRow
#include "driver/driver_table_listing.h"
#include "driver/extended_handling_text.h"
#include "driver/image_template.h"
#include "linux/attached_disks.h"
#include "linux/driver_dump.h"
#include "linux/notice_lines.h"
#include "linux/partition_type_names.h"
#include "screen/host/disk_images.h"
#include "screen/host/output_status.h"
#include "table/disk_survey.h"
#include "table/drive_arguments.h"
#include "table/exit_status.h"
#include "table/generator_run.h"
#include "table/partition_sector.h"
#include "table/survey_notice.h"

namespace {
const char* const kindNames[8] = {"data", "MBR", "PART", "BOOT", "EXTND", "?????", "?????", "?????"};
// The one row of a disk's area beyond cylinder 1023, as the editor labels it.
const char pastLimitKind[] = ">1023";

// The columns --list puts in front of a driver table's own (driver/driver_table_listing.h): what
// the survey tells of the row, where it starts and, on a partition's boot row, the partition as
// sfdisk lists it (start, sectors, size, type).
struct ListColumn {
    const char* head;
    unsigned width;          // 0: as wide as the longest partition type name
    int right;               // numbers stand at the right
    std::string (*cell)(const RowLabel&);
};

std::string kindCell(const RowLabel& label) { return label.kind ? label.kind : ""; }

std::string letterCell(const RowLabel& label)
{
    return !label.letter.empty() ? label.letter + ":" : label.unlettered ? "-" : "";
}

std::string startCell(const RowLabel& label) { return label.placed ? std::to_string(label.start) : ""; }

std::string sectorsCell(const RowLabel& label) { return label.partitioned ? std::to_string(label.sectors) : ""; }

std::string bytesCell(const RowLabel& label)
{
    return label.partitioned ? std::to_string((uint64_t)label.sectors * sectorBytes) : "";
}

// In hexadecimal, as fdisk writes a type.
std::string idCell(const RowLabel& label)
{
    if (!label.partitioned)
        return "";
    char id[4];
    std::snprintf(id, sizeof id, "%02x", label.type);
    return id;
}

std::string typeCell(const RowLabel& label)
{
    const char* name = label.partitioned ? partitionTypeName(label.type) : nullptr;
    return label.partitioned ? (name ? name : "unknown") : "";
}

const ListColumn listColumns[] = {
    {"kind", 5, 0, kindCell},     {"letter", 6, 0, letterCell}, {"start", 10, 1, startCell},
    {"sectors", 10, 1, sectorsCell}, {"bytes", 13, 1, bytesCell}, {"id", 2, 0, idCell},
    {"type", 0, 0, typeCell},
};
const char entryHeads[] = "drive  cyl  head  sec  mode    key        covers";

std::string padded(const std::string& text, const ListColumn& column)
{
    size_t width = column.width ? column.width : longestPartitionTypeName();
    std::string blanks(text.size() < width ? width - text.size() : 0, ' ');
    return (column.right ? blanks + text : text + blanks) + "  ";
}

std::string headLine()
{
    std::string line = "  #  ";
    for (const ListColumn& column : listColumns)
        line += padded(column.head, column);
    return line + entryHeads;
}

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
    TextLine number, entry;
    number.addDecimal((uint32_t)i + 1, 3).add("  ");
    std::string line = number.text;
    for (const ListColumn& column : listColumns)
        line += padded(column.cell(label), column);
    addEntryColumns(entry, rows, i);
    return line + entry.text;
}

// Where a hard disk's row starts, in its disk's geometry. The row of the area beyond cylinder
// 1023 stands on that cylinder, the last a C/H/S address names; the area starts on the next one.
void placeRow(const TableRow& row, RowLabel& label)
{
    int heads, sectors;
    if (row.drive.stored < firstHardDisk || !diskImageGeometry((uint8_t)row.drive.stored, &heads, &sectors))
        return;
    label.placed = true;
    uint64_t track = (uint64_t)heads * (uint64_t)sectors;
    if (row.kind() == kindData && row.letter() == pastLimitLetter)
        label.start = (uint64_t)(row.cylinder.stored + 1u) * track;
    else
        label.start = ((uint64_t)row.cylinder.stored * (uint64_t)heads + row.head.stored) * (uint64_t)sectors +
                      (row.sector.stored ? row.sector.stored - 1u : 0u);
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
    placeRow(row, label);
    RowPartition partition;
    if (partitionOfRow(row, &partition)) {
        label.partitioned = true;
        label.type = partition.type;
        label.sectors = partition.sectors;
    }
    return label;
}

int listSurveyedTable(int argc, char** argv, int json)
{
    // A document holds its notices itself; beside a listing they go to standard error.
    NoticeLines told;
    told.shown = !json;
    GeneratorRun run(savedTable, argc, argv, told);
    run.beforeMerging = &listedTable;
    runGenerator(run);
    listedTable.sort();

    static DriverTable rows, file;
    rowsAsDriverTable(listedTable, rows);
    std::vector<RowLabel> labels;
    for (uint16_t i = 0; i < rows.count; i++)
        labels.push_back(labelOfRow(listedTable.rows[i]));
    // The run cuts the table to the 50 entries a driver file holds.
    uint16_t where;
    if (run.imageBytes != imageLength || readDriverTable(imageTemplate, file, &where) != tableRead) {
        std::fprintf(stderr, "dskward: the table has more rows than a driver file holds\n");
        return statusFailed;
    }
    char text[surveyNoticeRoom];
    if (surveyNoHardDiskNotice(text))
        told.line(text);

    std::string out;
    if (json) {
        TableDocument document;
        document.source = "list";
        document.disks = disksJson();
        document.notices = told.lines;
        document.driverFile = &file;
        document.rows = &rows;
        document.labels = &labels;
        out = jsonText(tableDocumentJson(document));
    } else {
        out = attachedDiskLines(1);
        out += headLine() + "\n";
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
