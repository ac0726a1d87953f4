/*
 * Turns a driver table, with optional row labels, into a tree of JSON values for jsonText to
 * write. The document is built from the inside out: notices and rows first, then the object that
 * holds them beside the driver file's summary, then the top object around it. A row's address
 * comes from its key, its kind and place from its label. Members with nothing to tell are still
 * set, to null, so each row has the same names in the same order.
 */
#include "linux/table_json.h"

#include <cstdio>

#include "driver/disk_key.h"
#include "driver/driver_table_listing.h"
#include "linux/partition_type_names.h"
#include "table/partition_sector.h"

namespace {
std::string driveName(uint8_t drive)
{
    TextLine line;
    addDriveName(line, drive);
    return line.text;
}

// Zero padding to eight digits is what lets keys compare as strings. Drive 80h, cylinder 1, head
// 2, sector 3 gives "80004083".
std::string keyText(uint32_t key)
{
    char text[12];
    std::snprintf(text, sizeof text, "%08X", (unsigned)key);
    return text;
}

// Drive, cylinder, head and sector as a key holds them.
void setAddress(JsonValue& object, uint32_t key)
{
    object.set("drive", jsonString(driveName(keyDrive(key))));
    object.set("bios", jsonNumber(keyDrive(key)));
    object.set("cylinder", jsonNumber(keyCylinder(key)));
    object.set("head", jsonNumber(keyHead(key)));
    object.set("sector", jsonNumber(keySector(key)));
}

// Null has two levels here: the whole value is null when the row governs nothing, while a null
// "from" or "to" inside the object means that side is open.
JsonValue coversJson(const EntryCover& cover)
{
    if (cover.kind == coversNothing)
        return JsonValue();
    JsonValue covers = jsonObject();
    covers.set("from", cover.fromTheStart ? JsonValue() : jsonString(keyText(cover.from)));
    covers.set("to", cover.kind == coversToTheEnd ? JsonValue() : jsonString(keyText(cover.upTo)));
    return covers;
}

const char* geometryName(GeometrySource source)
{
    switch (source) {
    case geometryStated:
        return "stated";
    case geometryFromTable:
        return "table";
    case geometryFromSize:
        return "assumed";
    case geometryFromBios:
        break;
    }
    return "bios";
}

const char* extendedName(ExtendedHandling extended)
{
    switch (extended) {
    case extendedByTable:
        return "checked";
    case extendedReadsAndWritesRefused:
        return "reads-and-writes-refused";
    default:
        return "writes-refused";
    }
}

JsonValue driverFileJson(const DriverTable& table)
{
    JsonValue resident = jsonObject();
    resident.set("device", jsonNumber(deviceResidentBytes(table)));
    resident.set("program", jsonNumber(programResidentBytes(table)));
    JsonValue file = jsonObject();
    // Counted from the driver file's table, not from the rows listed; merging can make it smaller
    // than the number of rows.
    file.set("entries", jsonNumber(table.count));
    file.set("resident", resident);
    file.set("extended", jsonString(extendedName(table.extended)));
    return file;
}

// Where the row lies on its disk, and the partition it stands for: null where nothing tells.
void setPlace(JsonValue& row, const RowLabel* label)
{
    // Without a label both flags are 0, which keeps the lines below from reading through the null
    // pointer.
    int placed = label && label->placed, partitioned = label && label->partitioned;
    row.set("start", placed ? jsonNumber((int64_t)label->start) : JsonValue());
    row.set("size", partitioned ? jsonNumber(label->sectors) : JsonValue());
    // Widened before the multiplication: 8388608 sectors of 512 bytes are 4294967296 bytes, one
    // more than 32 bits hold.
    row.set("bytes", partitioned ? jsonNumber((int64_t)label->sectors * sectorBytes) : JsonValue());
    row.set("type", partitioned ? jsonNumber(label->type) : JsonValue());
    // Can be null while "type" holds a number, when the name table lacks that type.
    row.set("typename", jsonStringOrNull(partitioned ? partitionTypeName(label->type) : nullptr));
}

JsonValue rowJson(const DriverTable& rows, uint16_t i, const RowLabel* label)
{
    uint32_t key = rows.entries[i].key;
    JsonValue row = jsonObject();
    row.set("number", jsonNumber(i + 1));
    row.set("kind", jsonStringOrNull(label ? label->kind : nullptr));
    row.set("letter", label && !label->letter.empty() ? jsonString(label->letter) : JsonValue());
    setAddress(row, key);
    setPlace(row, label);
    row.set("key", jsonString(keyText(key)));
    row.set("mode", jsonString(accessModeName(rows.entries[i].mode)));
    row.set("covers", coversJson(coverOf(rows, i)));
    return row;
}
}  // namespace

JsonValue diskJson(uint8_t drive, const DiskImageFacts& facts)
{
    JsonValue disk = jsonObject();
    disk.set("drive", jsonString(driveName(drive)));
    disk.set("bios", jsonNumber(drive));
    disk.set("image", jsonString(facts.path));
    disk.set("heads", jsonNumber(facts.heads));
    disk.set("sectors", jsonNumber(facts.sectors));
    disk.set("geometry", jsonString(geometryName(facts.source)));
    disk.set("gpt", jsonBoolean(facts.gptProtective));
    disk.set("bytes", jsonNumber((int64_t)facts.bytes));
    // The division drops an unfinished last sector: an image of 1000 bytes has size 1.
    disk.set("size", jsonNumber((int64_t)(facts.bytes / sectorBytes)));
    return disk;
}

// The caller must set rows and driverFile, which start as null and are read unchecked; file and
// labels may stay null. Labels match rows by index, and a row past their end is written as one
// without a label.
JsonValue tableDocumentJson(const TableDocument& document)
{
    const DriverTable& rows = *document.rows;
    JsonValue notices = jsonArray();
    for (const std::string& notice : document.notices)
        notices.append(jsonString(notice));
    JsonValue listed = jsonArray();
    for (uint16_t i = 0; i < rows.count; i++) {
        bool labelled = document.labels && i < document.labels->size();
        listed.append(rowJson(rows, i, labelled ? &(*document.labels)[i] : nullptr));
    }
    // Zero means the keys are in order and becomes null below; the first row has none before it,
    // so it cannot be the one reported.
    uint16_t outOfOrder = firstEntryOutOfOrder(rows);

    JsonValue table = jsonObject();
    table.set("source", jsonString(document.source));
    table.set("file", jsonStringOrNull(document.file));
    table.set("disks", document.disks);
    table.set("notices", notices);
    table.set("driverfile", driverFileJson(*document.driverFile));
    table.set("outoforder", outOfOrder ? jsonNumber(outOfOrder) : JsonValue());
    table.set("rows", listed);
    // set takes its value by copy, so the inner object must be complete before it is added here.
    JsonValue top = jsonObject();
    top.set("drivertable", table);
    return top;
}
