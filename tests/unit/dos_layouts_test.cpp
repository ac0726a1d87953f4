// Disks as DOS sees them, layout by layout: the survey's rows with the letters DOS gives, and what
// a few drive arguments make of them. Letters: only FAT partitions (01h, 04h, 06h, 0Bh, 0Ch, 0Eh)
// get one, from C on: each disk's active or else first FAT primary, then the logical drives disk by
// disk, then the remaining primaries. X:M sets M from X on in DOS's order; a partition without a
// letter takes the strictest mode given; the area beyond cylinder 1023 that of its partitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/image_layout.h"
#include "driver/image_template.h"
#include "editor/table_view.h"
#include "table/disk_survey.h"
#include "table/dskward_main.h"
#include "table/interval_table.h"
#include "table/survey_notice.h"
#include "tests/fake/fake_disk.h"
#include "tests/fake/fake_dos.h"
#include "tests/fake/fake_resident.h"
#include "tests/fixtures/argument_words.h"
#include "tests/fixtures/disk_builder.h"
#include "tests/fixtures/expected_driver_file.h"
#include "tests/fixtures/table_rows.h"

namespace {
using namespace table_rows;

const char none = '`';   // how the test rows show a partition without a letter (index 31)
const char area = '_';   // and the area beyond cylinder 1023 (index 30)

void attach(uint8_t drive, const DiskBuilder& disk)
{
    fakeDisk.geometry[drive] = {disk.heads, disk.sectorsPerTrack};
    for (const auto& [block, bytes] : disk.written)
        fakeDisk.setSectorAt(drive, block, bytes);
}

// What the arguments make of the survey's rows: one mode letter per row from row 4 on (the
// floppy rows stay Write unless an argument names A: or B:), blanks between disks for reading.
struct Arguments {
    std::vector<std::string> words;
    std::string modes;
    std::string said = "";         // the lines before the notices and the installation
    std::string floppies = "WWWW"; // A boot, A data, B boot, B data
};

struct Layout {
    const char* name;
    std::vector<DiskBuilder> disks;
    std::vector<Row> rows;   // after the four floppy rows
    std::vector<Arguments> arguments;
    std::vector<std::string> notices = {};
    std::vector<uint64_t> sectorCounts = {};   // what function 48h tells of each disk; none when empty
};

// The primaries of a 16 x 63 disk at cylinders 1, 2, ... (one cylinder each), by type; 'a' after a
// type marks the active one.
DiskBuilder primaries(std::vector<uint8_t> types, int active = -1)
{
    DiskBuilder disk(100, 16, 63);
    for (int e = 0; e < (int)types.size(); e++) {
        uint16_t c = (uint16_t)(e + 1);
        disk.setEntry({0, 0, 1}, e, types[e], {c, 0, 1}, {c, 15, 63});
        if (e == active)
            disk.sector({0, 0, 1})[446 + 16 * e] = 0x80;
    }
    return disk;
}

// A 16 x 63 disk: a primary partition at 0/1/1, and an extended partition of type extendedType
// at cylinder 10 whose chain holds one logical drive per link, each at head 1 of its link's
// cylinder (10, 20, ...). lbaOnly: the C/H/S fields inside the chain hold nonsense, so only the
// LBA fields can place what they name.
DiskBuilder primaryAndChain(uint8_t extendedType, int logicals, bool lbaOnly = false, uint8_t linkType = 0x05,
                            uint8_t logicalType = 0x06)
{
    DiskBuilder disk(100, 16, 63);
    disk.setEntry({0, 0, 1}, 0, 0x06, {0, 1, 1}, {9, 15, 63});
    const Chs extended = {10, 0, 1};
    disk.setEntry({0, 0, 1}, 1, extendedType, extended, {99, 15, 63});
    for (int i = 0; i < logicals; i++) {
        uint16_t c = (uint16_t)(10 * (i + 1));
        Chs table = {c, 0, 1};
        disk.setEntry(table, 0, logicalType, {c, 1, 1}, {(uint16_t)(c + 9), 15, 63}, disk.blockOf(table));
        if (i + 1 < logicals)
            disk.setEntry(table, 1, linkType, {(uint16_t)(c + 10), 0, 1}, {(uint16_t)(c + 19), 15, 63},
                          disk.blockOf(extended));
        // Nonsense (346/90/26, far from it all) where only the LBA fields may count: in every entry
        // of a chain of 0Fh, in each link of type 0Fh.
        for (int e = 0; e < 2; e++)
            for (int b : {1, 2, 3})
                if (lbaOnly || (e == 1 && linkType == 0x0F && i + 1 < logicals))
                    disk.sector(table)[446 + 16 * e + b] = 0x5A;
    }
    return disk;
}

// 255 x 63, 20 GB: C (06h) at 1 MiB, D (0Ch) from 9 GiB on, and an extended partition of type 0Fh
// from 10 GiB on holding E (0Eh).
DiskBuilder largeDisk()
{
    DiskBuilder disk(2610, 255, 63);
    const Chs mbr = {0, 0, 1};
    disk.setBlockEntry(mbr, 0, 0x06, 2048, 204800);
    disk.setBlockEntry(mbr, 1, 0x0C, 9u << 21, 81920);
    const uint32_t extended = 10u << 21;
    disk.setBlockEntry(mbr, 2, 0x0F, extended, 1u << 21);
    uint8_t entry[16] = {0};
    // E, 2048 sectors behind its table, by the block fields alone.
    entry[1] = 0xFF, entry[2] = 0xFF, entry[3] = 0xFF, entry[4] = 0x0E;
    entry[5] = 0xFE, entry[6] = 0xFF, entry[7] = 0xFF;
    entry[8] = 0x00, entry[9] = 0x08;                 // 2048
    entry[12] = 0x00, entry[13] = 0x00, entry[14] = 0x01;   // 65536 sectors
    disk.setRawEntryAt(extended, 0, entry);
    return disk;
}

// A chain of 05h on a 16 x 63 disk without a primary partition: table i (from 1) at cylinder i,
// its logical drive at head 1 of it, of the type types gives it.
DiskBuilder chainOfTables(const std::vector<uint8_t>& types)
{
    DiskBuilder disk(200, 16, 63);
    const Chs extended = {1, 0, 1};
    int n = (int)types.size();
    disk.setEntry({0, 0, 1}, 0, 0x05, extended, {(uint16_t)n, 15, 63});
    for (int i = 1; i <= n; i++) {
        Chs table = {(uint16_t)i, 0, 1};
        disk.setEntry(table, 0, types[i - 1], {(uint16_t)i, 1, 1}, {(uint16_t)i, 15, 63}, disk.blockOf(table));
        if (i < n)
            disk.setEntry(table, 1, 0x05, {(uint16_t)(i + 1), 0, 1}, {(uint16_t)(i + 1), 15, 63}, disk.blockOf(extended));
    }
    return disk;
}

std::vector<uint8_t> linuxThenFat(int linuxDrives, int fatDrives)
{
    std::vector<uint8_t> types((size_t)linuxDrives, 0x83);
    types.insert(types.end(), (size_t)fatDrives, 0x06);
    return types;
}

// 255 x 63: C (06h) at 1 MiB and a FAT32 partition (0Ch) from 9 GiB on, past cylinder 1023.
DiskBuilder fatPastTheLimit()
{
    DiskBuilder disk(2610, 255, 63);
    disk.setBlockEntry({0, 0, 1}, 0, 0x06, 2048, 204800);
    disk.setBlockEntry({0, 0, 1}, 1, 0x0C, 9u << 21, 81920);
    return disk;
}

// The rows of a primary partition at 0/1/1 and of six logical drives of Linux (83h), one per link
// of a chain of 05h at cylinders 10, 20, ..., 60.
std::vector<Row> sixLinuxLogicalsRows()
{
    std::vector<Row> rows = {{0x80, 0, 0, 1, mbr, 'A', S}, {0x80, 0, 1, 1, boot, 'C', S}, {0x80, 0, 1, 2, data, 'C', W}};
    for (uint16_t c = 10; c <= 60; c += 10) {
        rows.push_back({0x80, c, 0, 1, extnd, 'A', S});
        rows.push_back({0x80, c, 1, 1, boot, none, S});
        rows.push_back({0x80, c, 1, 2, data, none, W});
    }
    for (Row r : std::vector<Row>{{0x81, 0, 0, 1, mbr, 'A', S}, {0x81, 0, 1, 1, boot, 'D', S}, {0x81, 0, 1, 2, data, 'D', W}})
        rows.push_back(r);
    return rows;
}

const std::vector<Layout> layouts = {
    {"the old rules' layout: a primary, then a chain of 05h",
     {primaryAndChain(0x05, 2)},
     {{0x80, 0, 0, 1, mbr, 'A', S},
      {0x80, 0, 1, 1, boot, 'C', S}, {0x80, 0, 1, 2, data, 'C', W},
      {0x80, 10, 0, 1, extnd, 'A', S},
      {0x80, 10, 1, 1, boot, 'D', S}, {0x80, 10, 1, 2, data, 'D', W},
      {0x80, 20, 0, 1, extnd, 'A', S},
      {0x80, 20, 1, 1, boot, 'E', S}, {0x80, 20, 1, 2, data, 'E', W}},
     {{{"D:H"}, "SSW SSH SSH"}, {{"E:R", "C:I"}, "SSI SSI SSI"}, {{"A:R"}, "SSR SSR SSR", "", "SRSR"}}},
    {"two disks, each a primary and a logical drive",
     {primaryAndChain(0x05, 1), primaryAndChain(0x05, 1)},
     {{0x80, 0, 0, 1, mbr, 'A', S}, {0x80, 0, 1, 1, boot, 'C', S}, {0x80, 0, 1, 2, data, 'C', W},
      {0x80, 10, 0, 1, extnd, 'A', S}, {0x80, 10, 1, 1, boot, 'E', S}, {0x80, 10, 1, 2, data, 'E', W},
      {0x81, 0, 0, 1, mbr, 'A', S}, {0x81, 0, 1, 1, boot, 'D', S}, {0x81, 0, 1, 2, data, 'D', W},
      {0x81, 10, 0, 1, extnd, 'A', S}, {0x81, 10, 1, 1, boot, 'F', S}, {0x81, 10, 1, 2, data, 'F', W}},
     {{{"D:H"}, "SSW SSH  SSH SSH"}, {{"E:R"}, "SSW SSR  SSW SSR"}, {{"F:R", "D:W", "F:I"}, "SSW SSW  SSW SSI"}}},
    {"three disks, each a primary and a logical drive",
     {primaryAndChain(0x05, 1), primaryAndChain(0x05, 1), primaryAndChain(0x05, 1)},
     {{0x80, 0, 0, 1, mbr, 'A', S}, {0x80, 0, 1, 1, boot, 'C', S}, {0x80, 0, 1, 2, data, 'C', W},
      {0x80, 10, 0, 1, extnd, 'A', S}, {0x80, 10, 1, 1, boot, 'F', S}, {0x80, 10, 1, 2, data, 'F', W},
      {0x81, 0, 0, 1, mbr, 'A', S}, {0x81, 0, 1, 1, boot, 'D', S}, {0x81, 0, 1, 2, data, 'D', W},
      {0x81, 10, 0, 1, extnd, 'A', S}, {0x81, 10, 1, 1, boot, 'G', S}, {0x81, 10, 1, 2, data, 'G', W},
      {0x82, 0, 0, 1, mbr, 'A', S}, {0x82, 0, 1, 1, boot, 'E', S}, {0x82, 0, 1, 2, data, 'E', W},
      {0x82, 10, 0, 1, extnd, 'A', S}, {0x82, 10, 1, 1, boot, 'H', S}, {0x82, 10, 1, 2, data, 'H', W}},
     {{{"E:H", "G:W"}, "SSW SSH  SSW SSW  SSH SSW"}}},
    {"two primaries",
     {primaries({0x06, 0x06})},
     {{0x80, 0, 0, 1, mbr, 'A', S}, {0x80, 1, 0, 1, boot, 'C', S}, {0x80, 1, 0, 2, data, 'C', W},
      {0x80, 2, 0, 1, boot, 'D', S}, {0x80, 2, 0, 2, data, 'D', W}},
     {{{"D:H"}, "S SW SH"}, {{"E:H"}, "S SW SW", "'E:H' changes nothing: there is no drive E: (the drives are A: to D:)\n"}}},
    {"an active second primary",
     {primaries({0x06, 0x0B}, 1)},
     {{0x80, 0, 0, 1, mbr, 'A', S}, {0x80, 1, 0, 1, boot, 'D', S}, {0x80, 1, 0, 2, data, 'D', W},
      {0x80, 2, 0, 1, boot, 'C', S}, {0x80, 2, 0, 2, data, 'C', W}},
     {{{"D:R"}, "S SR SW"}}},
    {"a chain of 0Fh, placed by its LBA fields",
     {primaryAndChain(0x0F, 2, true)},
     {{0x80, 0, 0, 1, mbr, 'A', S},
      {0x80, 0, 1, 1, boot, 'C', S}, {0x80, 0, 1, 2, data, 'C', W},
      {0x80, 10, 0, 1, extnd, 'A', S},
      {0x80, 10, 1, 1, boot, 'D', S}, {0x80, 10, 1, 2, data, 'D', W},
      {0x80, 20, 0, 1, extnd, 'A', S},
      {0x80, 20, 1, 1, boot, 'E', S}, {0x80, 20, 1, 2, data, 'E', W}},
     {{{"E:H"}, "SSW SSW SSH"}}},
    {"a chain of 05h with a link of type 0Fh",
     {primaryAndChain(0x05, 3, false, 0x0F)},
     {{0x80, 0, 0, 1, mbr, 'A', S},
      {0x80, 0, 1, 1, boot, 'C', S}, {0x80, 0, 1, 2, data, 'C', W},
      {0x80, 10, 0, 1, extnd, 'A', S}, {0x80, 10, 1, 1, boot, 'D', S}, {0x80, 10, 1, 2, data, 'D', W},
      {0x80, 20, 0, 1, extnd, 'A', S}, {0x80, 20, 1, 1, boot, 'E', S}, {0x80, 20, 1, 2, data, 'E', W},
      {0x80, 30, 0, 1, extnd, 'A', S}, {0x80, 30, 1, 1, boot, 'F', S}, {0x80, 30, 1, 2, data, 'F', W}},
     {{{"F:R"}, "SSW SSW SSW SSR"}}},
    {"a boot sector that is the last sector of its track",
     [] {
         DiskBuilder disk(100, 16, 63);
         disk.setEntry({0, 0, 1}, 0, 0x06, {0, 1, 63}, {9, 15, 63});
         return std::vector<DiskBuilder>{disk};
     }(),
     {{0x80, 0, 0, 1, mbr, 'A', S}, {0x80, 0, 1, 63, boot, 'C', S}, {0x80, 0, 2, 1, data, 'C', W}},
     {{{"C:R"}, "SSR"}}},
    {"partitions DOS gives no letter in front: Linux (83h) and a hidden FAT (16h)",
     {primaries({0x83, 0x16, 0x06})},
     {{0x80, 0, 0, 1, mbr, 'A', S}, {0x80, 1, 0, 1, boot, none, S}, {0x80, 1, 0, 2, data, none, W},
      {0x80, 2, 0, 1, boot, none, S}, {0x80, 2, 0, 2, data, none, W}, {0x80, 3, 0, 1, boot, 'C', S},
      {0x80, 3, 0, 2, data, 'C', W}},
     {{{"C:R"}, "S SR SR SR"},
      // The strictest of all the arguments, even of one that names no drive.
      {{"C:H", "C:W"}, "S SH SH SW"},
      {{"D:H"}, "S SH SH SW",
       "'D:H': there is no drive D: (the drives are A: to C:); it counts only for the partitions without a letter\n"}}},
    {"partitions past cylinder 1023 on a disk of 255 x 63",
     {largeDisk()},
     {{0x80, 0, 0, 1, mbr, 'A', S},
      {0x80, 0, 32, 33, boot, 'C', S}, {0x80, 0, 32, 34, data, 'C', W},
      {0x80, 1023, 255, 63, data, area, W}},
     // D: is the logical drive (0Eh), E: the second primary (0Ch); they share the area.
     {{{"D:H"}, "SSW H"}, {{"E:H", "C:R", "E:I"}, "SSR I"}, {{"D:R", "E:H"}, "SSW H"}, {{"B:W"}, "SSW W", "", "WWSW"}},
     {"HD0: D: E: lie past 8 GB and share one mode"}},
    // A type of the LBA fields is placed by them, whatever its C/H/S fields say (2/0/1 here).
    {"a primary of type 0Eh whose C/H/S fields disagree with its LBA field",
     [] {
         DiskBuilder disk(100, 16, 63);
         disk.setBlockEntry({0, 0, 1}, 0, 0x0E, 4032, 10080);
         disk.sector({0, 0, 1})[446 + 1] = 0, disk.sector({0, 0, 1})[446 + 2] = 1, disk.sector({0, 0, 1})[446 + 3] = 2;
         return std::vector<DiskBuilder>{disk};
     }(),
     {{0x80, 0, 0, 1, mbr, 'A', S}, {0x80, 4, 0, 1, boot, 'C', S}, {0x80, 4, 0, 2, data, 'C', W}},
     {{{"C:R"}, "SSR"}}},
    // DOS follows the first link of a table and no other.
    {"an extended table with two links to tables at different cylinders",
     [] {
         DiskBuilder disk(100, 16, 63);
         const Chs extended = {10, 0, 1};
         disk.setEntry({0, 0, 1}, 0, 0x05, extended, {99, 15, 63});
         disk.setEntry(extended, 0, 0x06, {10, 1, 1}, {19, 15, 63}, disk.blockOf(extended));
         disk.setEntry(extended, 1, 0x05, {20, 0, 1}, {29, 15, 63}, disk.blockOf(extended));
         disk.setEntry(extended, 2, 0x05, {30, 0, 1}, {39, 15, 63}, disk.blockOf(extended));
         disk.setEntry({20, 0, 1}, 0, 0x06, {20, 1, 1}, {29, 15, 63}, disk.blockOf({20, 0, 1}));
         disk.setEntry({30, 0, 1}, 0, 0x06, {30, 1, 1}, {39, 15, 63}, disk.blockOf({30, 0, 1}));
         return std::vector<DiskBuilder>{disk};
     }(),
     {{0x80, 0, 0, 1, mbr, 'A', S}, {0x80, 10, 0, 1, extnd, 'A', S}, {0x80, 10, 1, 1, boot, 'C', S},
      {0x80, 10, 1, 2, data, 'C', W}, {0x80, 20, 0, 1, extnd, 'A', S}, {0x80, 20, 1, 1, boot, 'D', S},
      {0x80, 20, 1, 2, data, 'D', W}},
     {{{"D:H"}, "SSSW SSH"}}},
    // A link to the sector right behind its extended partition leads outside it: not followed.
    {"a link one sector past the end of its extended partition",
     [] {
         DiskBuilder disk(100, 16, 63);
         const Chs extended = {10, 0, 1};
         disk.setEntry({0, 0, 1}, 0, 0x05, extended, {19, 15, 63});   // ends at block 20159
         disk.setEntry(extended, 0, 0x06, {10, 1, 1}, {19, 15, 63}, disk.blockOf(extended));
         disk.setEntry(extended, 1, 0x05, {20, 0, 1}, {29, 15, 63}, disk.blockOf(extended));   // block 20160
         disk.setEntry({20, 0, 1}, 0, 0x06, {20, 1, 1}, {29, 15, 63}, disk.blockOf({20, 0, 1}));
         return std::vector<DiskBuilder>{disk};
     }(),
     {{0x80, 0, 0, 1, mbr, 'A', S}, {0x80, 10, 0, 1, extnd, 'A', S}, {0x80, 10, 1, 1, boot, 'C', S},
      {0x80, 10, 1, 2, data, 'C', W}},
     {{{"C:R"}, "SSSR"}, {{"D:H"}, "SSSW", "'D:H' changes nothing: there is no drive D: (the drives are A: to C:)\n"}}},
    // An extended partition at the master boot record itself is none: no second walk of it.
    {"a master boot record with an entry of type 05h at block 0",
     [] {
         DiskBuilder disk(100, 16, 63);
         disk.setEntry({0, 0, 1}, 0, 0x06, {0, 1, 1}, {9, 15, 63});
         disk.setEntry({0, 0, 1}, 1, 0x05, {0, 0, 1}, {99, 15, 63});
         return std::vector<DiskBuilder>{disk};
     }(),
     {{0x80, 0, 0, 1, mbr, 'A', S}, {0x80, 0, 1, 1, boot, 'C', S}, {0x80, 0, 1, 2, data, 'C', W}},
     {{{"C:H"}, "SSH"}}},
    // Hidden is stricter than Ignore for the partitions without a letter, in either order.
    {"a FAT primary and a Linux partition",
     {primaries({0x06, 0x83})},
     {{0x80, 0, 0, 1, mbr, 'A', S}, {0x80, 1, 0, 1, boot, 'C', S}, {0x80, 1, 0, 2, data, 'C', W},
      {0x80, 2, 0, 1, boot, none, S}, {0x80, 2, 0, 2, data, none, W}},
     {{{"C:I", "C:H"}, "S SH SH"}, {{"C:H", "C:I"}, "S SI SH"}}},
    // Every drive DOS letters keeps its rows, whatever lies in front of it.
    {"six Linux logical drives on the first disk, a FAT primary on the second",
     {primaryAndChain(0x05, 6, false, 0x05, 0x83), [] {
          DiskBuilder disk(100, 16, 63);
          disk.setEntry({0, 0, 1}, 0, 0x06, {0, 1, 1}, {99, 15, 63});
          return disk;
      }()},
     sixLinuxLogicalsRows(),
     {{{"D:H"}, "SSW SSH SSH SSH SSH SSH SSH  SSH"}, {{"C:R", "D:W"}, "SSR SSR SSR SSR SSR SSR SSR  SSW"}}},
    // 65 tables, too many rows: the Linux drives and the tables among them are one PART row.
    {"a chain of 65 tables whose only FAT drives are in tables 64 and 65",
     {chainOfTables(linuxThenFat(63, 2))},
     {{0x80, 0, 0, 1, mbr, 'A', S}, {0x80, 1, 0, 1, part, none, S},
      {0x80, 64, 1, 1, boot, 'C', S}, {0x80, 64, 1, 2, data, 'C', W},
      {0x80, 65, 0, 1, extnd, 'A', S}, {0x80, 65, 1, 1, boot, 'D', S}, {0x80, 65, 1, 2, data, 'D', W}},
     {{{"D:H"}, "SH SW SSH"}, {{"C:R"}, "SS SR SSR"}, {{"C:I", "D:W"}, "SI SI SSW"},
      // No drive E:, but the PART row takes the argument.
      {{"E:H"}, "SH SW SSW",
       "'E:H': there is no drive E: (the drives are A: to D:); it counts only for the partitions without a letter\n"}}},
    // Over 2 TB, DOS gives a FAT partition past cylinder 1023 no letter: the second disk's second
    // primary partition, after it in DOS's order, is E: instead of F:.
    {"a disk of 3 TB with a FAT32 partition past cylinder 1023, and a second disk",
     {fatPastTheLimit(), primaries({0x06, 0x06})},
     {{0x80, 0, 0, 1, mbr, 'A', S}, {0x80, 0, 32, 33, boot, 'C', S}, {0x80, 0, 32, 34, data, 'C', W},
      {0x80, 1023, 255, 63, data, area, W},
      {0x81, 0, 0, 1, mbr, 'A', S}, {0x81, 1, 0, 1, boot, 'D', S}, {0x81, 1, 0, 2, data, 'D', W},
      {0x81, 2, 0, 1, boot, 'E', S}, {0x81, 2, 0, 2, data, 'E', W}},
     {{{"E:H"}, "SSW H  S SW SH"}, {{"D:R", "E:W"}, "SSW R  S SR SW"},
      // No drive F:, but the partition without a letter past cylinder 1023 takes the argument.
      {{"F:H"}, "SSW H  S SW SW",
       "'F:H': there is no drive F: (the drives are A: to E:); it counts only for the partitions without a letter\n"}},
     {"HD0: 1 partition lies past 8 GB and has a mode of its own",
      "HD0: a FAT32 partition past 8 GB on a disk over 2 TB: DOS gives it no letter"},
     {3ull << 31, 1u << 20}},
    // At 1.5 TB it gets its letter, E:, and the second disk's second primary is F:.
    {"the same disk of 1.5 TB",
     {fatPastTheLimit(), primaries({0x06, 0x06})},
     {{0x80, 0, 0, 1, mbr, 'A', S}, {0x80, 0, 32, 33, boot, 'C', S}, {0x80, 0, 32, 34, data, 'C', W},
      {0x80, 1023, 255, 63, data, area, W},
      {0x81, 0, 0, 1, mbr, 'A', S}, {0x81, 1, 0, 1, boot, 'D', S}, {0x81, 1, 0, 2, data, 'D', W},
      {0x81, 2, 0, 1, boot, 'F', S}, {0x81, 2, 0, 2, data, 'F', W}},
     {{{"F:H"}, "SSW W  S SW SH"}, {{"E:R", "F:W"}, "SSW R  S SW SW"}},
     {"HD0: E: lies past 8 GB and has a mode of its own"},
     {3ull << 30, 1u << 20}},
};

std::string modesOf(const IntervalTable& table, int from)
{
    std::string modes;
    for (int i = from; i < table.count; i++)
        modes += "WRSHI"[table.rows[i].mode.stored];
    return modes;
}

std::string withoutBlanks(std::string text)
{
    std::string out;
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}

std::vector<Row> floppyRowsThen(const std::vector<Row>& rows)
{
    std::vector<Row> all = {{0, 0, 0, 0, boot, 'A', W}, {0, 0, 0, 2, data, 'A', W}, {1, 0, 0, 1, boot, 'B', W},
                            {1, 0, 0, 2, data, 'B', W}};
    all.insert(all.end(), rows.begin(), rows.end());
    return all;
}

// The exit status of an installation from the command line, -1 for none.
int runWords(const std::vector<std::string>& words)
{
    ArgumentWords arguments(words);
    try {
        runDskward(arguments.count(), arguments.argv());
    } catch (const FakeResident& resident) {
        return resident.status;
    }
    return -1;
}

class DosLayouts : public ::testing::Test {
protected:
    void load(const Layout& layout)
    {
        fakeDisk.reset();
        fakeDos.reset();
        fakeResidentDos.reset();
        for (size_t d = 0; d < layout.disks.size(); d++)
            attach((uint8_t)(0x80 + d), layout.disks[d]);
        for (size_t d = 0; d < layout.sectorCounts.size(); d++)
            fakeDisk.sectorCounts[(uint8_t)(0x80 + d)] = layout.sectorCounts[d];
    }
};

TEST_F(DosLayouts, RowsLettersAndDriveArguments)
{
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        load(layout);
        runSurvey();
        EXPECT_EQ(rowsOf(initialTable), floppyRowsThen(layout.rows));
        std::vector<std::string> notices;
        char notice[surveyNoticeRoom];
        for (int i = 0; surveyNotice(i, notice); i++)
            notices.push_back(notice);
        EXPECT_EQ(notices, layout.notices);

        for (const Arguments& a : layout.arguments) {
            std::string shown;
            for (const std::string& w : a.words)
                shown += w + " ";
            SCOPED_TRACE(shown);
            load(layout);
            int status = runWords(a.words);
            // The survey's rows (in address order here) with the modes the arguments give, then
            // merged as the filter reads them: a row of the mode before it starts no entry.
            IntervalTable expected;
            fill(expected, floppyRowsThen(layout.rows));
            std::string modes = a.floppies + withoutBlanks(a.modes);
            ASSERT_EQ(modes.size(), (size_t)expected.count);
            for (size_t i = 0; i < modes.size(); i++)
                expected.rows[i].mode.stored = (uint16_t)std::string("WRSHI").find(modes[i]);
            std::vector<uint32_t> keys;
            std::vector<uint8_t> entryModes;
            for (int i = 0; i < expected.count; i++) {
                const TableRow& row = expected.rows[i];
                uint8_t mode = (uint8_t)row.mode.stored;
                if (!entryModes.empty() && entryModes.back() == mode)
                    continue;   // the same mode goes on: no entry of its own
                keys.push_back((uint32_t)row.drive.stored << 24 | (uint32_t)row.cylinder.stored << 14 |
                               (uint32_t)row.head.stored << 6 | row.sector.stored);
                entryModes.push_back(mode);
            }
            uint16_t base = fakeResidentDos.programSegment;
            ASSERT_EQ(fakeResidentDos.wordAt(base, 0x100 + entryCountField), keys.size()) << modesOf(workingTable, 0);
            for (size_t i = 0; i < keys.size(); i++) {
                uint16_t at = (uint16_t)(0x100 + tableArea + 4 * i);
                uint32_t key = (uint32_t)fakeResidentDos.wordAt(base, (uint16_t)(at + 2)) << 16 | fakeResidentDos.wordAt(base, at);
                EXPECT_EQ(key, keys[i]) << "entry " << i;
                EXPECT_EQ(fakeResidentDos.byteAt(base, (uint16_t)(0x100 + tableArea + 4 * keys.size() + i)), entryModes[i])
                    << "entry " << i;
            }
            EXPECT_EQ(fakeDos.output.substr(0, a.said.size()), a.said);
            // 3 only where an argument changed nothing at all: one for a letter no drive has
            // that the partitions without a letter take all the same says so, and counts.
            EXPECT_EQ(status, a.said.find("changes nothing") != std::string::npos ? 3 : 0);
        }
    }
}

}  // namespace

namespace {
// The rule the drive arguments followed before they spoke DOS's letters, for the layout it was
// made for (one disk: a primary partition, then a chain of 05h with one logical drive per link):
// the rows in walk order, and a letter n (A = 0) applies from row 2n below C, 3n from C on, to
// row 25: structural rows System, data rows the mode. Then rows of the mode before them go.
std::vector<std::pair<uint32_t, uint8_t>> entriesByTheOldRule(int logicals, const std::vector<std::string>& words)
{
    struct OldRow {
        uint32_t key;
        bool structural;
        uint8_t mode;
    };
    auto key = [](uint32_t drive, uint32_t c, uint32_t h, uint32_t s) { return drive << 24 | c << 14 | h << 6 | s; };
    std::vector<OldRow> rows = {{key(0, 0, 0, 0), true, W}, {key(0, 0, 0, 2), false, W}, {key(1, 0, 0, 1), true, W},
                                {key(1, 0, 0, 2), false, W}, {key(0x80, 0, 0, 1), true, S}, {key(0x80, 0, 1, 1), true, S},
                                {key(0x80, 0, 1, 2), false, W}};
    for (int i = 0; i < logicals; i++) {
        uint32_t c = 10 * (uint32_t)(i + 1);
        rows.push_back({key(0x80, c, 0, 1), true, S});
        rows.push_back({key(0x80, c, 1, 1), true, S});
        rows.push_back({key(0x80, c, 1, 2), false, W});
    }
    const std::string modeLetters = "WRSHI";
    for (const std::string& w : words) {
        if (w.size() < 3)
            continue;
        char letter = (char)toupper(w[0]);
        size_t mode = modeLetters.find((char)toupper(w[2]));
        if (letter < 'A' || letter > 'Z' || mode == std::string::npos)
            continue;
        int n = letter - 'A', start = n < 2 ? 2 * n : 3 * n;
        for (int r = start; r < 26 && r < (int)rows.size(); r++)
            rows[r].mode = rows[r].structural ? (uint8_t)S : (uint8_t)mode;
    }
    std::vector<std::pair<uint32_t, uint8_t>> entries;
    for (const OldRow& row : rows)
        if (entries.empty() || entries.back().second != row.mode)
            entries.push_back({row.key, row.mode});
    return entries;
}

TEST_F(DosLayouts, OnTheOldRulesLayoutTheDriverFileIsByteForByteWhatTheOldRuleGave)
{
    const std::vector<std::vector<std::string>> argumentLists = {
        {"C:W"}, {"C:R"}, {"A:I", "C:S", "E:H", "G:W"}, {"D:H", "C:R"}, {"C:R", "D:H"}, {"B:R", "E:I"},
        {"E:W", "D:I"}, {"a:h", "c:w"}, {"I:H"}, {"H:R", "F:H"}, {"D:S", "Q:R", "C:", "1:W"},
    };
    for (int logicals = 1; logicals <= 6; logicals++) {
        for (const std::vector<std::string>& words : argumentLists) {
            std::string shown = std::to_string(logicals) + " logical drives:";
            for (const std::string& w : words)
                shown += " " + w;
            SCOPED_TRACE(shown);
            fakeDisk.reset();
            fakeDos.reset();
            fakeResidentDos.reset();
            attach(0x80, primaryAndChain(0x05, logicals));
            // The generator's one template, as the build finds it: what lies behind a table is
            // whatever an earlier build left there, in the old rule's file as in this one.
            const std::vector<uint8_t> templateBytes(imageTemplate, imageTemplate + expectedFileLength);
            ASSERT_GE(runWords(words), 0);
            std::vector<uint8_t> resident(expectedFileLength);
            for (unsigned i = 0; i < expectedFileLength; i++)
                resident[i] = fakeResidentDos.byteAt(fakeResidentDos.programSegment, (uint16_t)(0x100 + i));
            const std::vector<uint8_t> expected = expectedDriverFileOfKeys(templateBytes, entriesByTheOldRule(logicals, words));
            ASSERT_EQ(resident.size(), expected.size());
            size_t differs = 0;
            while (differs < expected.size() && resident[differs] == expected[differs])
                differs++;
            EXPECT_EQ(differs, expected.size()) << "first difference at offset " << differs;
        }
    }
}
}  // namespace
