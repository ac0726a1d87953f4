// Checks a driver file and lists its table (see driver_dump.h).
#include "linux/driver_dump.h"

#include <cstdio>

#include "driver/driver_table.h"
#include "driver/driver_table_listing.h"
#include "driver/image_layout.h"
#include "driver/image_regions.h"
#include "driver/image_template.h"
#include "linux/table_json.h"
#include "screen/host/file_reading.h"
#include "screen/host/output_status.h"
#include "screen/host/shown_name.h"
#include "table/exit_status.h"

namespace {

struct NamedRegion {
    uint16_t offset;
    uint16_t length;
    const char* what;
};

// Names of the image's parts for the message; where parts nest, the smallest one names a byte.
const NamedRegion namedRegions[] = {
    {headerNextOffset, 4, "device header: next-driver link"},
    {headerAttributes, 2, "device header: attributes"},
    {headerStrategy, 2, "device header: strategy routine's offset"},
    {headerInterrupt, 2, "device header: interrupt routine's offset"},
    {headerName, 7, "device header: name"},
    {farReturnByte, 1, "far return (CBh) at the end of the device name"},
    {programJump, 3, "near jump to the program entry"},
    {filterEntry, traceText - filterEntry, "filter code"},
    {extendedJumpField - 1, 1, "near jump for the extended functions (E9h)"},
    {entryCountField - 1, 1, "instruction that loads the entry count (B9h)"},
    {savedVectorField - 1, 1, "far jump to the saved vector (EAh)"},
    {warnJumpField - 1, 1, "near jump for a System interval (E9h)"},
    {stampJumpField - 1, 1, "near jump behind the warning screen (E9h)"},
    {traceText, warningText - traceText, "trace text"},
    {warningText, modeDispatch - warningText, "warning text"},
    {modeDispatch, classTable - modeDispatch, "mode dispatch"},
    {classTable, tableArea - classTable, "request class table"},
    {earlyExit, programEntry - earlyExit, "early exit"},
    {programEntry, strategyRoutine - programEntry, "program entry"},
    {keepEndField - 1, 1, "instruction that loads the resident size (BAh)"},
    {strategyRoutine, requestPointerField - strategyRoutine, "strategy routine"},
    {requestPointerField, interruptRoutine - requestPointerField, "request pointer"},
    {interruptRoutine, imageLength - interruptRoutine, "interrupt routine"},
    {breakOffsetField - 3, 3, "instruction that stores the break address (C7h 47h 0Eh)"},
    {imageLength - 1, 1, "far return (CBh) at the end of the interrupt routine"},
};

const NamedRegion* regionAt(unsigned offset)
{
    const NamedRegion* found = nullptr;
    for (const NamedRegion& region : namedRegions)
        if (offset >= region.offset && offset < region.offset + region.length &&
            (!found || region.length < found->length))
            found = &region;
    return found;
}

std::string hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*Xh", digits, value);
    return text;
}

// The listing's lines into a string, each ending in '\n'.
struct StringLines : LineOutput {
    std::string text;
    void line(const char* line) override { text += std::string(line) + "\n"; }
};

// The check of the table, its extended part and its size fields failed: why, in one line.
std::string tableFailure(TableReading reading, uint16_t where, const DriverTable& table, const std::vector<uint8_t>& bytes)
{
    switch (reading) {
    case tableCountOutOfRange:
        return "not a driver file: its entry count is " + std::to_string(table.count) + ", not 1 to 50";
    case tableNotAMode:
        return "not a driver file: entry " + std::to_string(where + 1) + " has mode byte " +
               hex(bytes[modesAt(table.count) + where], 2) + ", not a mode (0 to 4)";
    case tableRoutineDiffers:
        return "not a driver file: the extended-request routine behind its mode bytes differs at offset " + hex(where, 3);
    case tableRuleDiffers:
        return "not a driver file: the one-warning rule behind its mode bytes differs at offset " + hex(where, 3);
    case tableJumpMisplaced:
    case tableWarnJumpMisplaced:
    case tableStampJumpMisplaced:
        return std::string("not a driver file: its jump for ") +
               (reading == tableJumpMisplaced       ? "the extended functions"
                : reading == tableWarnJumpMisplaced ? "System intervals"
                                                    : "the end of the warning screen") +
               " (to " + hex((where + programOffsetBase) & 0xFFFF, 4) + ") does not fit its " + std::to_string(table.count) +
               " entries";
    case tableRead:
        break;
    }
    return "";
}

}  // namespace

int checkDriverFile(const std::vector<uint8_t>& bytes, DriverTable& table, std::string& failure)
{
    failure.clear();
    if (bytes.size() != imageLength) {
        failure = "not a driver file: it has " + std::to_string(bytes.size()) +
                  (bytes.size() == 1 ? " byte" : " bytes") + ", a driver file has exactly 782";
        return 0;
    }
    // A file holds what a build writes, any saved vector and whatever state the running filter
    // would keep; the header as the template has it.
    for (unsigned i = 0; i < imageLength; i++) {
        if (bytes[i] == imageTemplate[i] || writtenBy((uint16_t)i, writtenByBuild | writtenByInstall | writtenAtRunTime))
            continue;
        const NamedRegion* part = regionAt(i);
        failure = "not a driver file: the " + std::string(part ? part->what : "image") + " differs at offset " +
                  hex(i, 3) + " (" + hex(bytes[i], 2) + " where a driver file has " + hex(imageTemplate[i], 2) + ")";
        return 0;
    }

    uint16_t where;
    TableReading reading = readDriverTable(bytes.data(), table, &where);
    if (reading != tableRead) {
        failure = tableFailure(reading, where, table, bytes);
        return 0;
    }
    unsigned n = table.count, residentEnd = table.residentEnd;
    unsigned keepEnd = imageWordAt(bytes.data(), keepEndField), breakOffset = imageWordAt(bytes.data(), breakOffsetField);
    if (keepEnd != programOffsetBase + residentEnd || breakOffset != residentEnd) {
        failure = "not a driver file: its resident size fields (" + hex(keepEnd, 4) + ", " +
                  hex(breakOffset, 4) + ") do not fit its " + std::to_string(n) + " entries";
        return 0;
    }
    return 1;
}

std::string driverFileSummary(const DriverTable& table)
{
    unsigned n = table.count;
    return std::to_string(n) + (n == 1 ? " entry" : " entries") + "; resident " +
           std::to_string(deviceResidentBytes(table)) + " bytes as a device driver, " +
           std::to_string(programResidentBytes(table)) + " bytes with its PSP as a program";
}

int describeDriverFile(const std::vector<uint8_t>& bytes, std::string& listing, std::string& failure)
{
    listing.clear();
    static DriverTable table;
    if (!checkDriverFile(bytes, table, failure))
        return 0;
    StringLines lines;
    listDriverTable(table, lines);
    listing = driverFileSummary(table) + "\n" + lines.text;
    return 1;
}

int loadDriverFile(const char* path, DriverTable& table)
{
    // One byte more than a driver file holds is enough to tell that a file is too long.
    std::string read, why;
    if (!readFileStart(path, imageLength + 1, read, why)) {
        std::fprintf(stderr, "dskward: %s: cannot be read: %s\n", shownName(path).c_str(), why.c_str());
        return statusMisused;
    }
    std::vector<uint8_t> bytes(read.begin(), read.end());
    std::string failure;
    if (!checkDriverFile(bytes, table, failure)) {
        if (bytes.size() > imageLength)
            failure = "not a driver file: it is longer than 782 bytes, a driver file has exactly 782";
        std::fprintf(stderr, "dskward: %s: %s\n", shownName(path).c_str(), failure.c_str());
        return statusFailed;
    }
    return statusDone;
}

int dumpDriverFile(const char* path, int json)
{
    static DriverTable table;
    if (int status = loadDriverFile(path, table))
        return status;
    if (json) {
        TableDocument document;
        document.source = "dump";
        document.file = path;
        document.driverFile = &table;
        document.rows = &table;
        std::fputs(jsonText(tableDocumentJson(document)).c_str(), stdout);
    } else {
        StringLines lines;
        listDriverTable(table, lines);
        std::printf("%s: driver file, %s\n%s", shownName(path).c_str(), driverFileSummary(table).c_str(), lines.text.c_str());
    }
    return finishStandardOutput() ? statusDone : statusFailed;
}
