// The one JSON document of `--dump --json` and `--list --json`, so that a script reads a driver
// file and a surveyed table alike:
//
//   {"drivertable": {
//      "source": "dump" or "list",
//      "file": the driver file read (dump), else null,
//      "disks": the disk images surveyed (list), each {"drive", "bios", "image", "heads",
//               "sectors", "geometry", "gpt", "bytes", "size"},
//      "notices": what --save says before it writes (list): the drive arguments that change
//                 nothing, the survey's notices; strings,
//      "driverfile": {"entries", "resident": {"device", "program"}, "extended"}: the file read, or
//                    the one --save writes from these rows,
//      "outoforder": the first row whose key is below the one before it, or null,
//      "rows": each {"number", "kind", "letter", "drive", "bios", "cylinder", "head", "sector",
//              "start", "size", "bytes", "type", "typename", "key", "mode", "covers"}
//   }}
//
// A disk's "geometry" says where its heads and sectors came from: "stated" (IMAGE,HEADS,SECTORS),
// "table" (its partition table) or "assumed" (its size, as BIOSes translate it); "gpt" is true
// for a GPT disk's protective table; "bytes" is its size, "size" the same in 512-byte sectors.
// "extended" is "checked", "writes-refused" or "reads-and-writes-refused". A
// row's "kind" is "MBR", "BOOT", "EXTND", "PART", "data" or ">1023" (a disk's area beyond
// cylinder 1023) and its "letter" a drive letter ("C"); both are null where nothing tells them (a
// driver file holds keys and modes only), the letter also for a partition DOS gives none. "drive" is named as the
// listing names it ("A:", "B:", "HD0"), "bios" is the BIOS drive number (0, 1, 128, ...), "key"
// the disk key in 8 upper-case hexadecimal digits (drive in bits 31-24, cylinder 23-14, head 13-6,
// sector 5-0; keys compare as strings as they do as numbers), "start" the row's first sector (LBA)
// in its disk's geometry (for the area beyond cylinder 1023, the first sector past it), "size" and
// "bytes" the size of the partition or extended partition whose BOOT or EXTND row it is (for a
// link of an extended chain, the link's), in sectors and in bytes, "type" its entry's type (0 to
// 255) and "typename" fdisk's name for that type; each null where nothing tells it (a driver file,
// a floppy's row, a data area), "typename" also for a type without a name. "mode" one of "Write", "Read",
// "System", "Hidden", "Ignore". "covers" is {"from": the first key the row governs, or null for
// the start of all disks; "to": the key it governs up to (not included), or null for the end of
// all disks}, or null when the row governs nothing.
#pragma once

#include <string>
#include <vector>

#include "driver/driver_table.h"
#include "linux/json_text.h"
#include "screen/host/disk_images.h"

// What the survey tells of a row: its kind ("BOOT") and letter ("C"); null and empty where it
// tells nothing. And where it lies on its disk: its first sector in the disk's geometry, and for
// a partition's or extended table's boot row the type and size of the entry that names it.
struct RowLabel {
    const char* kind = nullptr;
    std::string letter;
    bool unlettered = false;   // a partition (or a row) DOS gives no letter
    bool placed = false;       // a hard disk's row: start holds its first sector (LBA)
    uint64_t start = 0;
    bool partitioned = false;  // type and sectors hold its entry's
    uint8_t type = 0;
    uint32_t sectors = 0;
};

struct TableDocument {
    const char* source = "dump";
    const char* file = nullptr;
    JsonValue disks = jsonArray();
    std::vector<std::string> notices;
    const DriverTable* driverFile = nullptr;   // the file read, or the one saving these rows makes
    const DriverTable* rows = nullptr;         // the rows listed, keys and modes
    const std::vector<RowLabel>* labels = nullptr;   // one per row, or none
};

JsonValue tableDocumentJson(const TableDocument& document);

// One disk of "disks".
JsonValue diskJson(uint8_t drive, const DiskImageFacts& facts);
