#include "driver/driver_table_listing.h"

#include "driver/disk_key.h"
#include "driver/extended_handling_text.h"

namespace {
const char* const modeNames[] = {"Write", "Read", "System", "Hidden", "Ignore"};

const char columnHeads[] = "  #  drive  cyl  head  sec  mode    key        covers";

// An entry's line: "%3u  %-5s %4u  %4u  %3u  %-6s  %08X   " and what it covers; a cover from
// an address is padded to 14 characters before "up to".
enum : uint8_t { driveWidth = 5, modeWidth = 6, fromWidth = 14 };

void addCover(TextLine& line, const EntryCover& cover)
{
    if (cover.kind == coversNothing) {
        line.add("nothing: a key before it is not below the next key");
        return;
    }
    uint8_t start = line.length;
    if (cover.fromTheStart)
        line.add("the start of all disks");
    else
        addDiskKey(line, cover.from);
    if (cover.kind == coversToTheEnd) {
        line.add(" to the end of all disks");
        return;
    }
    line.padTo((uint8_t)(start + fromWidth)).add(" up to ");
    addDiskKey(line, cover.upTo);
}
}  // namespace

void addDriveName(TextLine& line, uint8_t drive)
{
    if (drive == 0)
        line.add("A:");
    else if (drive == 1)
        line.add("B:");
    else if (drive & 0x80)
        line.add("HD").addDecimal(drive & 0x7F);
    else
        line.addHex(drive, 2).addChar('h');
}

void addDiskKey(TextLine& line, uint32_t key)
{
    addDriveName(line, keyDrive(key));
    line.addChar(' ').addDecimal(keyCylinder(key)).addChar('/').addDecimal(keyHead(key));
    line.addChar('/').addDecimal(keySector(key));
}

const char* accessModeName(uint8_t mode) { return mode < sizeof modeNames / sizeof modeNames[0] ? modeNames[mode] : "?"; }

void addEntryColumns(TextLine& line, const DriverTable& table, uint16_t i)
{
    uint32_t key = table.entries[i].key;
    uint8_t start = line.length;
    addDriveName(line, keyDrive(key));
    line.padTo((uint8_t)(start + driveWidth)).add(" ").addDecimal(keyCylinder(key), 4).add("  ");
    line.addDecimal(keyHead(key), 4).add("  ").addDecimal(keySector(key), 3).add("  ");
    start = line.length;
    line.add(accessModeName(table.entries[i].mode)).padTo((uint8_t)(start + modeWidth)).add("  ");
    line.addHex(key, 8).add("   ");
    addCover(line, coverOf(table, i));
}

void addOneWarning(TextLine& line, const DriverTable& table)
{
    if (table.oneWarning) {
        line.add("a refusal repeated at once: no second warning");
        return;
    }
    line.add("a refusal repeated: the warning every time, table of ").addDecimal(table.count).add(" rows is over ");
    line.addDecimal(table.extended == extendedByTable ? largestTableWithOneWarning : largestTableWithOneWarningAlone);
}

void listDriverTable(const DriverTable& table, LineOutput& out)
{
    TextLine extended, warning;
    addExtendedHandling(extended, table);
    out.line(extended.text);
    addOneWarning(warning, table);
    out.line(warning.text);
    out.line(columnHeads);
    for (uint16_t i = 0; i < table.count; i++) {
        TextLine line;
        line.addDecimal((uint32_t)i + 1, 3).add("  ");
        addEntryColumns(line, table, i);
        out.line(line.text);
    }
    if (uint16_t entry = firstEntryOutOfOrder(table)) {
        TextLine line;
        line.add("  not in ascending key order from entry ").addDecimal(entry);
        line.add(": each entry governs only what it covers");
        out.line(line.text);
    }
}
