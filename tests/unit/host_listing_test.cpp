// The Linux dskward's listings for people and for scripts, from the outside: --list (the table the
// editor opens with, the drive arguments applied, and what --save writes from it, writing
// nothing), --dump --json and --list --json (one document of one schema, read back here by a JSON
// parser of its own), and the options that do not go with them. --edit's refusals before the
// editor opens are here too; the editor itself is run in the terminal tests.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "linux/partition_type_names.h"
#include "tests/fixtures/crowded_disks.h"
#include "tests/fixtures/expected_driver_file.h"
#include "tests/fixtures/program_run.h"
#include "tests/fixtures/scratch_folder.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using Bytes = std::vector<uint8_t>;

const std::string program = BUILD_DIR "/bin/dskward";
const std::string sampleDisk = BUILD_DIR "/samples/sample0.img";

enum : uint8_t { W = 0, R = 1, S = 2, H = 3, I = 4 };

class HostListing : public ::testing::Test {
protected:
    ScratchFolder outputs{"host-listing-out"};
    ScratchFolder scratch{"host-listing"};
    const fs::path folder = scratch.path;

    void SetUp() override
    {
        ASSERT_FALSE(folder.empty());
        ASSERT_FALSE(outputs.path.empty());
        ASSERT_TRUE(fs::exists(program)) << program;
    }
    ProgramRun run(const std::string& arguments) { return runProgram(program, folder, outputs.path, arguments); }

    std::set<std::string> files() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
    void write(const fs::path& name, const Bytes& bytes)
    {
        std::ofstream(folder / name, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
};

Bytes driverFile(const std::vector<std::pair<uint32_t, uint8_t>>& entries)
{
    return expectedDriverFileOfKeys(readBytes(BUILD_DIR "/driver/image.bin"), entries);
}

std::string lastLines(const std::string& text, int n)
{
    size_t at = text.size();
    for (int i = 0; i <= n && at != std::string::npos && at > 0; i++)
        at = text.rfind('\n', at - 1);
    return at == std::string::npos ? text : text.substr(at + 1);
}

// --list heads its table with a line for each disk, fdisk's "Disk" line: its size in bytes and
// 512-byte sectors (1024 x 16 x 63 = 1032192), and the geometry it is read with.
const char sampleListHead[] =
    "Disk HD0 " BUILD_DIR "/samples/sample0.img: 528482304 bytes, 1032192 sectors; 16 heads x 63 sectors, from its "
    "partition table\n"
    "  #  kind   letter       start     sectors          bytes  id  type                      drive  cyl  head  sec  mode"
    "    key        covers\n";

// The survey's rows of the sample disk in address order, as --list lines without their mode and
// what follows it: the floppy drives A: and B:, the master boot record, C at 0/1/1, the extended
// chain's tables at 500/0/1 and 800/0/1 with D and E. Each hard disk row's start is its sector in
// 16 x 63 ((c x 16 + h) x 63 + s - 1); a boot row and a table's row show the partition of their
// entry, FAT16 (06h) and Extended (05h): C up to cylinder 500 (504000 - 63 sectors), the chain from
// there to the disk's end (1032192 - 504000), D up to cylinder 800 (806400 - 504063), the second
// link and E to the end (1032192 - 806400, 1032192 - 806463); bytes are 512 a sector.
const char* const sampleRowStarts[] = {
    "  1  BOOT   A:                                                                           A:       0     0    0  ",
    "  2  data   A:                                                                           A:       0     0    2  ",
    "  3  BOOT   B:                                                                           B:       0     0    1  ",
    "  4  data   B:                                                                           B:       0     0    2  ",
    "  5  MBR                     0                                                           HD0      0     0    1  ",
    "  6  BOOT   C:              63      503937      258015744  06  FAT16                     HD0      0     1    1  ",
    "  7  data   C:              64                                                           HD0      0     1    2  ",
    "  8  EXTND              504000      528192      270434304  05  Extended                  HD0    500     0    1  ",
    "  9  BOOT   D:          504063      302337      154796544  06  FAT16                     HD0    500     1    1  ",
    " 10  data   D:          504064                                                           HD0    500     1    2  ",
    " 11  EXTND              806400      225792      115605504  05  Extended                  HD0    800     0    1  ",
    " 12  BOOT   E:          806463      225729      115573248  06  FAT16                     HD0    800     1    1  ",
    " 13  data   E:          806464                                                           HD0    800     1    2  ",
};
// Each row's key and what it covers: up to the next row's address, the last one to the end.
const char* const sampleRowEnds[] = {
    "00000000   A: 0/0/0       up to A: 0/0/2",
    "00000002   A: 0/0/2       up to B: 0/0/1",
    "01000001   B: 0/0/1       up to B: 0/0/2",
    "01000002   B: 0/0/2       up to HD0 0/0/1",
    "80000001   HD0 0/0/1      up to HD0 0/1/1",
    "80000041   HD0 0/1/1      up to HD0 0/1/2",
    "80000042   HD0 0/1/2      up to HD0 500/0/1",
    "807D0001   HD0 500/0/1    up to HD0 500/1/1",
    "807D0041   HD0 500/1/1    up to HD0 500/1/2",
    "807D0042   HD0 500/1/2    up to HD0 800/0/1",
    "80C80001   HD0 800/0/1    up to HD0 800/1/1",
    "80C80041   HD0 800/1/1    up to HD0 800/1/2",
    "80C80042   HD0 800/1/2 to the end of all disks",
};

// A listing with the columns of where each row lies (start to type) taken out: what stands from
// the driver table's own columns on, which the tests of the modes and keys read.
std::string withoutPlaceColumns(const std::string& listing)
{
    size_t head = listing.find("  #  kind");
    if (head == std::string::npos)
        return listing;
    const size_t from = listing.find("letter", head) - head + 8, to = listing.find("drive", head) - head;
    std::string out;
    size_t start = 0;
    for (size_t end; (end = listing.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = listing.substr(start, end - start);
        // The column heads and the rows stand indented; the lines of the disks and of the driver
        // file do not.
        bool columns = line.size() > to && line[0] == ' ';
        out += (columns ? line.substr(0, from) + line.substr(to) : line) + "\n";
    }
    return out + listing.substr(start);
}

std::string sampleListing(const std::vector<const char*>& modes)
{
    std::string text = sampleListHead;
    for (size_t i = 0; i < modes.size(); i++)
        text += std::string(sampleRowStarts[i]) + modes[i] + sampleRowEnds[i] + "\n";
    return text;
}

// The --dump summary of a table of n rows: its resident size (the routine behind up to 32 rows,
// the one-warning rule behind up to 19 and from 33 to 36).
std::string summaryOf(unsigned n)
{
    unsigned resident = residentImageBytes(n);
    return std::to_string(n) + " entries; resident " + std::to_string(resident) + " bytes as a device driver, " +
           std::to_string(resident + 0x101) + " bytes with its PSP as a program";
}
}  // namespace

TEST_F(HostListing, ListShowsTheSurveyedTableAndWhatSaveWritesFromItWritingNothing)
{
    const char* const write = "Write   ";
    const char* const system = "System  ";
    ProgramRun r = run("--disk '" + sampleDisk + "' --list");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Structural rows of the hard disk System, the rest Write; merged, seven entries remain:
    // A: on Write, then System and Write by turns from the MBR, C's data, the tables, D and E.
    EXPECT_EQ(r.out, sampleListing({write, write, write, write, system, system, write, system, system, write,
                                    system, system, write}) +
                         "As a driver file: " + summaryOf(7) + "\n"
                         "extended functions: checked by the table\n");

    // With drive arguments: C:R from C's data area on, D:H from D's on; the structures stay System.
    r = run("--disk '" + sampleDisk + "' C:R --list D:H");
    EXPECT_EQ(r.status, 0) << r.err;
    const char* const read = "Read    ";
    const char* const hidden = "Hidden  ";
    EXPECT_EQ(r.out.substr(0, r.out.rfind("As a driver file")),
              sampleListing({write, write, write, write, system, system, read, system, system, hidden, system,
                             system, hidden}));
    // What --list says --save writes is what --save writes.
    ProgramRun saved = run("--disk '" + sampleDisk + "' --save z.com C:R D:H");
    ASSERT_EQ(saved.status, 0) << saved.err;
    ProgramRun dump = run("--dump z.com");
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(lastLines(r.out, 2), "As a driver file: " + summaryOf(7) + "\nextended functions: checked by the table\n");
    EXPECT_EQ(dump.out.substr(0, dump.out.find('\n', dump.out.find('\n') + 1) + 1),
              "z.com: driver file, " + summaryOf(7) + "\nextended functions: checked by the table\n");
    fs::remove(folder / "z.com");
    EXPECT_TRUE(files().empty()) << "--list writes nothing";
}

TEST_F(HostListing, ListTellsTheSurveysNoticeAndWritesNothingOnTheDisks)
{
    // The first disk's chain fills 62 of the 64 rows; the second disk's boot row takes the last,
    // which stands for the rest as System.
    ASSERT_EQ(chainDisk(19).writeImage((folder / "first.img").string(), 256ull * 16 * 63 * 512), "");
    ASSERT_EQ(onePartitionDisk().writeImage((folder / "second.img").string()), "");
    Bytes first = readBytes((folder / "first.img").string()), second = readBytes((folder / "second.img").string());
    ProgramRun r = run("--disk first.img --disk second.img --list");
    EXPECT_EQ(r.status, 0) << r.err;
    const uint64_t secondBytes = fs::file_size(folder / "second.img");
    EXPECT_EQ(r.out.substr(0, r.out.find("  #")),
              "Disk HD0 first.img: " + std::to_string(256 * 16 * 63 * 512) + " bytes, " + std::to_string(256 * 16 * 63) +
                  " sectors; 16 heads x 63 sectors, from the disk's size as BIOSes translate it\n"
                  "Disk HD1 second.img: " + std::to_string(secondBytes) + " bytes, " + std::to_string(secondBytes / 512) +
                  " sectors; 16 heads x 63 sectors, from the disk's size as BIOSes translate it\n");
    // The notice beside the listing, on standard error.
    EXPECT_EQ(r.err, "Table full from HD1 on: partitions not listed stay System\n");
    EXPECT_NE(withoutPlaceColumns(r.out).find("\n 64  BOOT   C:      HD1      0     1    1  System  81000041   HD1 0/1/1 "
                                              "to the end of all disks\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(files(), (std::set<std::string>{"first.img", "second.img"}));
    EXPECT_EQ(readBytes((folder / "first.img").string()), first);
    EXPECT_EQ(readBytes((folder / "second.img").string()), second);

    r = run("--disk first.img --disk second.img --list --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "the document holds its notices";
    json document = json::parse(r.out);
    EXPECT_EQ(document["drivertable"]["notices"],
              json::array({"Table full from HD1 on: partitions not listed stay System"}));
    EXPECT_EQ(document["drivertable"]["rows"].size(), 64u);
    // Every row has the letter it stands for, or none: never the floppy's A: by accident.
    const json& rows = document["drivertable"]["rows"];
    for (size_t i = 4; i < rows.size(); i++)
        EXPECT_NE(rows[i]["letter"], "A") << rows[i].dump();
}

// A chain of 65 tables with Linux drives in the first 63: too many rows, so the Linux drives and
// the tables among them are one PART row, listed without a letter.
TEST_F(HostListing, PartitionsWithoutALetterMergedIntoOneRowAreListedWithoutOne)
{
    DiskBuilder disk(200, 16, 63);
    const Chs extended = {1, 0, 1};
    disk.setEntry({0, 0, 1}, 0, 0x05, extended, {65, 15, 63});
    for (uint16_t i = 1; i <= 65; i++) {
        disk.setEntry({i, 0, 1}, 0, i >= 64 ? 0x06 : 0x83, {i, 1, 1}, {i, 15, 63}, disk.blockOf({i, 0, 1}));
        if (i < 65)
            disk.setEntry({i, 0, 1}, 1, 0x05, {(uint16_t)(i + 1), 0, 1}, {(uint16_t)(i + 1), 15, 63}, disk.blockOf(extended));
    }
    ASSERT_EQ(disk.writeImage((folder / "chain.img").string()), "");
    ProgramRun r = run("--disk chain.img --list");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\n  6  PART   -             1008                                                           HD0      1     0    1  System  80004001   HD0 1/0/1      up to HD0 64/1/1\n"),
              std::string::npos)
        << r.out;
    r = run("--disk chain.img --list --json");
    ASSERT_EQ(r.status, 0) << r.err;
    json row = json::parse(r.out)["drivertable"]["rows"][5];
    EXPECT_EQ(row["kind"], "PART");
    EXPECT_TRUE(row["letter"].is_null()) << row.dump();
    EXPECT_EQ(json::parse(r.out)["drivertable"]["rows"].size(), 11u);
}

TEST_F(HostListing, ListWithoutADiskShowsTheFloppyRowsAndSaysWhatTheLastOneGoverns)
{
    ProgramRun r = run("--list");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "No --disk given: the last row governs every hard disk\n");
    EXPECT_EQ(withoutPlaceColumns(r.out),
                     "  #  kind   letter  drive  cyl  head  sec  mode    key        covers\n"
                     "  1  BOOT   A:      A:       0     0    0  Write   00000000   A: 0/0/0       up to A: 0/0/2\n"
                     "  2  data   A:      A:       0     0    2  Write   00000002   A: 0/0/2       up to B: 0/0/1\n"
                     "  3  BOOT   B:      B:       0     0    1  Write   01000001   B: 0/0/1       up to B: 0/0/2\n"
                     "  4  data   B:      B:       0     0    2  Write   01000002   B: 0/0/2 to the end of all disks\n"
                     "As a driver file: 1 entry; resident " + std::to_string(residentImageBytes(1)) +
                         " bytes as a device driver, " + std::to_string(residentImageBytes(1) + 0x101) +
                         " bytes with its PSP as a program\n"
                         "extended functions: checked by the table\n");
    EXPECT_TRUE(files().empty());
}

TEST_F(HostListing, ListNamesPartitionsWithoutALetterAndTheAreaPastCylinder1023)
{
    // A sparse 20 GB disk as sfdisk writes it for 255 heads x 63 sectors: C (FAT16), a Linux
    // partition DOS gives no letter, then an extended partition with D (FAT32, across the 8 GB of
    // cylinder 1023) and E (FAT16, beyond them).
    ASSERT_EQ(std::system(("cd '" + folder.string() + "' && truncate -s 20G disk.img && printf 'label: dos\\n,1G,6\\n"
                           ",1G,83\\n,,5\\n,7G,b\\n,,6\\n' | sfdisk -q disk.img >/dev/null 2>&1").c_str()), 0);
    // Q: is no drive; E:H reaches E, which lies in the area beyond cylinder 1023, and counts for
    // the partition without a letter as the strictest of the arguments. Q:R counts for it too, so
    // it changes something: its line says so, and the status is 0.
    ProgramRun r = run("--disk disk.img --list E:H Q:R");
    EXPECT_EQ(r.status, 0) << "no argument changed nothing at all\n" << r.err;
    const char* const notices[] = {
        "'Q:R': there is no drive Q: (the drives are A: to E:); it counts only for the partitions without a letter",
        "HD0: D: E: lie past 8 GB and share one mode",
    };
    EXPECT_EQ(r.out.substr(0, r.out.find("  #")), "Disk HD0 disk.img: " + std::to_string(20LL << 30) + " bytes, " +
                                                      std::to_string((20LL << 30) / 512) +
                                                      " sectors; 255 heads x 63 sectors, from its partition table\n");
    EXPECT_EQ(r.err, std::string(notices[0]) + "\n" + notices[1] + "\n");
    const std::string listed = withoutPlaceColumns(r.out);
    EXPECT_NE(listed.find("\n  8  BOOT   -       HD0    130"), std::string::npos) << r.out;
    EXPECT_NE(listed.find("\n  9  data   -       HD0    130   170   42  Hidden"), std::string::npos) << r.out;
    EXPECT_NE(listed.find("\n 13  >1023          HD0   1023   255   63  Hidden  80FFFFFF"), std::string::npos) << r.out;

    r = run("--disk disk.img --list --json E:H Q:R");
    EXPECT_EQ(r.status, 0);
    json table = json::parse(r.out).at("drivertable");
    EXPECT_EQ(table["notices"], json::array({notices[0], notices[1]}));
    std::vector<std::pair<json, json>> labels;
    for (const json& row : table["rows"])
        labels.push_back({row["kind"], row["letter"]});
    EXPECT_EQ(labels, (std::vector<std::pair<json, json>>{
                          {"BOOT", "A"}, {"data", "A"}, {"BOOT", "B"}, {"data", "B"}, {"MBR", nullptr},
                          {"BOOT", "C"}, {"data", "C"}, {"BOOT", nullptr}, {"data", nullptr}, {"EXTND", nullptr},
                          {"BOOT", "D"}, {"data", "D"}, {">1023", nullptr}}));
    EXPECT_EQ(table["rows"][12]["mode"], "Hidden");
    EXPECT_EQ(table["disks"][0]["bytes"], 20LL << 30);
    EXPECT_EQ(files(), std::set<std::string>{"disk.img"});
}

TEST_F(HostListing, DumpJsonHoldsTheFilesEntriesAndWhatEachCovers)
{
    write("z.com", driverFile({{0x00000000, W}, {0x80000001, S}, {0x80000042, R}, {0x807D0001, S}}));
    ProgramRun r = run("--dump z.com --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    json table = json::parse(r.out).at("drivertable");
    EXPECT_EQ(table["source"], "dump");
    EXPECT_EQ(table["file"], "z.com");
    EXPECT_EQ(table["disks"], json::array());
    EXPECT_EQ(table["notices"], json::array());
    unsigned resident = residentImageBytes(4);
    EXPECT_EQ(table["driverfile"], json::parse(R"({"entries": 4, "resident": {"device": )" + std::to_string(resident) +
                                               R"(, "program": )" + std::to_string(resident + 0x101) +
                                               R"(}, "extended": "checked"})"));
    EXPECT_EQ(table["outoforder"], nullptr);
    // A driver file holds no kinds and no letters, nor where its rows lie on a disk.
    const std::string nowhere = R"("start": null, "size": null, "bytes": null, "type": null, "typename": null)";
    EXPECT_EQ(table["rows"], json::parse(R"([
        {"number": 1, "kind": null, "letter": null, "drive": "A:", "bios": 0, "cylinder": 0, "head": 0,
         "sector": 0, "key": "00000000", "mode": "Write", "covers": {"from": "00000000", "to": "80000001"}, )" + nowhere + R"(},
        {"number": 2, "kind": null, "letter": null, "drive": "HD0", "bios": 128, "cylinder": 0, "head": 0,
         "sector": 1, "key": "80000001", "mode": "System", "covers": {"from": "80000001", "to": "80000042"}, )" + nowhere + R"(},
        {"number": 3, "kind": null, "letter": null, "drive": "HD0", "bios": 128, "cylinder": 0, "head": 1,
         "sector": 2, "key": "80000042", "mode": "Read", "covers": {"from": "80000042", "to": "807D0001"}, )" + nowhere + R"(},
        {"number": 4, "kind": null, "letter": null, "drive": "HD0", "bios": 128, "cylinder": 500, "head": 0,
         "sector": 1, "key": "807D0001", "mode": "System", "covers": {"from": "807D0001", "to": null}, )" + nowhere + R"(}
    ])"));
}

TEST_F(HostListing, DumpJsonOfLongAndOutOfOrderTables)
{
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, uint8_t>> entries;
        const char* extended;
        json outOfOrder;
        json firstCovers;
    };
    std::vector<std::pair<uint32_t, uint8_t>> forty, fortyHidden;
    for (uint32_t i = 0; i < 40; i++) {
        forty.push_back({0x80000001 + (i << 14), (uint8_t)(i % 2 ? W : R)});
        fortyHidden.push_back({0x80000001 + (i << 14), (uint8_t)(i % 2 ? W : H)});
    }
    const std::vector<Case> cases = {
        {"40 rows: no room for the check of the extended functions", forty, "writes-refused", nullptr,
         json::parse(R"({"from": null, "to": "80004001"})")},
        {"40 rows with a Hidden one", fortyHidden, "reads-and-writes-refused", nullptr,
         json::parse(R"({"from": null, "to": "80004001"})")},
        // Entry 0 governs everything below entry 1's key; entry 1 nothing, for entry 2's key is
        // not above the highest key before it.
        {"out of key order from entry 3", {{0x01000001, R}, {0x80000041, H}, {0x80000001, S}}, "checked", 3,
         json::parse(R"({"from": null, "to": "80000041"})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("z.com", driverFile(c.entries));
        ProgramRun r = run("--json --dump z.com");
        ASSERT_EQ(r.status, 0) << r.err;
        json table = json::parse(r.out).at("drivertable");
        EXPECT_EQ(table["driverfile"]["entries"], c.entries.size());
        EXPECT_EQ(table["driverfile"]["extended"], c.extended);
        EXPECT_EQ(table["outoforder"], c.outOfOrder);
        EXPECT_EQ(table["rows"][0]["covers"], c.firstCovers);
        if (c.entries.size() == 3) {
            EXPECT_EQ(table["rows"][1]["covers"], nullptr) << "an entry that governs nothing";
        }
    }
}

TEST_F(HostListing, ListAndDumpSpeakOneSchema)
{
    ProgramRun list = run("--disk '" + sampleDisk + "' --list --json C:R D:H");
    ASSERT_EQ(list.status, 0) << list.err;
    ProgramRun saved = run("--disk '" + sampleDisk + "' --save z.com C:R D:H");
    ASSERT_EQ(saved.status, 0) << saved.err;
    ProgramRun dump = run("--dump z.com --json");
    ASSERT_EQ(dump.status, 0) << dump.err;
    json listed = json::parse(list.out).at("drivertable"), dumped = json::parse(dump.out).at("drivertable");

    auto names = [](const json& object) {
        std::vector<std::string> keys;
        for (auto it = object.begin(); it != object.end(); ++it)
            keys.push_back(it.key());
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    EXPECT_EQ(names(listed), names(dumped));
    EXPECT_EQ(names(listed["driverfile"]), names(dumped["driverfile"]));
    EXPECT_EQ(names(listed["rows"][0]), names(dumped["rows"][0]));
    // --list describes the file --save writes from its rows.
    EXPECT_EQ(listed["driverfile"], dumped["driverfile"]);
    EXPECT_EQ(listed["source"], "list");
    EXPECT_EQ(listed["file"], nullptr);
    // The sample disk: 1024 cylinders x 16 heads x 63 sectors, as its partition table gives them.
    EXPECT_EQ(listed["disks"], json::parse(R"([{"drive": "HD0", "bios": 128, "image": ")" + sampleDisk +
                                           R"(", "heads": 16, "sectors": 63, "geometry": "table", "gpt": false,
                                           "bytes": )" + std::to_string(1024 * 16 * 63 * 512) +
                                           R"(, "size": )" + std::to_string(1024 * 16 * 63) + "}]"));

    // The surveyed rows keep their kinds and letters: C's boot sector and data area, the
    // extended chain's first table. C's boot row is its partition: sector 63 of 16 x 63 on, up
    // to cylinder 500 (504000 - 63 sectors), FAT16.
    const json& rows = listed["rows"];
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[5], json::parse(R"({"number": 6, "kind": "BOOT", "letter": "C", "drive": "HD0", "bios": 128,
        "cylinder": 0, "head": 1, "sector": 1, "key": "80000041", "mode": "System",
        "covers": {"from": "80000041", "to": "80000042"}, "start": 63, "size": 503937, "bytes": 258015744,
        "type": 6, "typename": "FAT16"})"));
    EXPECT_EQ(rows[6]["start"], 64);
    EXPECT_EQ(rows[6]["size"], nullptr) << "a data area is no partition of its own";
    EXPECT_EQ(rows[0]["start"], nullptr) << "a floppy drive has no image";
    EXPECT_EQ(rows[6]["kind"], "data");
    EXPECT_EQ(rows[6]["letter"], "C");
    EXPECT_EQ(rows[6]["mode"], "Read");
    EXPECT_EQ(rows[7]["kind"], "EXTND");
    EXPECT_EQ(rows[7]["letter"], nullptr);
    EXPECT_EQ(rows[12]["covers"], json::parse(R"({"from": "80C80042", "to": null})"));
}

TEST_F(HostListing, JsonStringsHoldAnyFileName)
{
    // A quote, a backslash, a line end, a tab, a control character and a byte that is not UTF-8;
    // the document stays valid UTF-8, and the parser gives the name back (U+FFFD for the stray byte).
    const std::string name = std::string("q\"b\\n\nt\t\x01") + "\xE9" + "\xC3\xA9.com";
    write(name, driverFile({{0x00000000, W}}));
    ProgramRun r = run(R"x(--dump "$(printf 'q"b\\n\nt\t\001\351\303\251.com')" --json)x");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json::parse(r.out)["drivertable"]["file"],
              std::string("q\"b\\n\nt\t\x01") + "\xEF\xBF\xBD" + "\xC3\xA9.com");
}

TEST_F(HostListing, OptionsThatDoNotGoTogetherAreRefused)
{
    write("z.com", driverFile({{0x00000000, W}}));
    const std::string disk = "--disk '" + sampleDisk + "' ";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--json", "--json goes with --list or --dump"},
        {disk + "--json --save y.com C:S", "--json goes with --list or --dump"},
        {disk + "--json --edit z.com", "--json goes with --list or --dump"},
        {disk + "--list --save y.com C:S", "--list writes nothing"},
        {disk + "--list /?", "--list takes drive arguments such as C:S, not '/?'"},
        {disk + "--list -L", "--list takes drive arguments such as C:S, not '-L'"},
        {disk + "--list --edit z.com", "--list, --edit and --dump each go alone"},
        {"--dump z.com --list", "--list, --edit and --dump each go alone"},
        {disk + "--edit z.com C:S", "--edit FILE takes no other arguments, not 'C:S'"},
        {disk + "--edit z.com --save y.com", "--edit FILE saves from the editor (F2), not with --save"},
        {disk + "--edit z.com --edit y.com", "--edit is given twice ('z.com' and 'y.com')"},
        {disk + "--edit", "--edit needs a FILE"},
        {disk + "--list=yes", "--list takes no value"},
        {"--dump z.com --json=1", "--json takes no value"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments);
        ProgramRun r = run(arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "dskward: " + message + (message.find("--list writes nothing") == 0
                                                      ? "; without it, --save FILE writes what it lists"
                                                      : "") +
                             " (dskward --help lists the options)\n");
        EXPECT_EQ(files(), std::set<std::string>{"z.com"});
    }
}

TEST_F(HostListing, EditRefusesWhatItCannotOpenBeforeTheEditor)
{
    write("short.com", Bytes(100, 0));
    const std::string longName = std::string(36, 'n') + ".com";   // 40 characters
    write(longName, driverFile({{0x00000000, W}}));
    struct Case {
        std::string arguments;
        int status;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"--edit missing.com", 2, "dskward: missing.com: cannot be read"},
        {"--edit short.com", 1,
         "dskward: short.com: not a driver file: it has 100 bytes, a driver file has exactly 782\n"},
        {"--edit " + longName, 2, "dskward: " + longName + ": the save dialog holds a name of up to 39 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ProgramRun r = run("--disk '" + sampleDisk + "' " + c.arguments);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "") << "no editor and no banner";
        EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    }
    EXPECT_EQ(files(), (std::set<std::string>{"short.com", longName}));
}

// The name check lets through what the save dialog's field holds, 39 characters: the editor then
// opens (here it finds no terminal, and says that instead).
TEST_F(HostListing, EditTakesANameOfExactly39Characters)
{
    const std::string name = std::string(35, 'n') + ".com";
    ASSERT_EQ(name.size(), 39u);
    write(name, driverFile({{0x00000000, W}}));
    ProgramRun r = run("--disk '" + sampleDisk + "' --edit " + name);
    EXPECT_EQ(r.err.find("the save dialog holds"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the editor needs a terminal"), std::string::npos) << r.err;
    EXPECT_NE(r.status, 2);
}

namespace {
// What sfdisk --dump says of each partition of an image: "disk.img1 : start=  2048, size= ...,
// type=6".
struct SfdiskPartition {
    uint64_t start, size;
    unsigned type;
};

std::vector<SfdiskPartition> sfdiskPartitions(const std::string& dump)
{
    std::vector<SfdiskPartition> found;
    size_t at = 0;
    while ((at = dump.find("start=", at)) != std::string::npos) {
        SfdiskPartition p{};
        p.start = std::stoull(dump.substr(at + 6));
        p.size = std::stoull(dump.substr(dump.find("size=", at) + 5));
        p.type = (unsigned)std::stoul(dump.substr(dump.find("type=", at) + 5), nullptr, 16);
        found.push_back(p);
        at++;
    }
    return found;
}

// sfdisk's own name of each DOS partition type, from its list ("  c  W95 FAT32 (LBA)").
std::map<unsigned, std::string> sfdiskTypeNames(const std::string& list)
{
    std::map<unsigned, std::string> names;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        size_t id = line.find_first_not_of(' ');
        if (id == std::string::npos || !std::isxdigit((unsigned char)line[id]))
            continue;
        size_t end = line.find("  ", id);
        if (end == std::string::npos)
            continue;
        names[(unsigned)std::stoul(line.substr(id, end - id), nullptr, 16)] = line.substr(line.find_first_not_of(' ', end));
    }
    return names;
}

std::vector<std::string> wordsOf(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}
}  // namespace

// The columns a user of sfdisk looks for, on an image sfdisk made: each partition's start, size and
// type as sfdisk --dump gives them, on the row of its boot sector (an extended partition's on its
// table's row), in the text and in the JSON; the type named as sfdisk names it.
TEST_F(HostListing, ListGivesEachPartitionItsStartSizeAndTypeAsSfdiskDoes)
{
    ASSERT_EQ(std::system(("cd '" + folder.string() + "' && truncate -s 2G disk.img && printf 'label: dos\\n,100M,6\\n"
                           ",200M,83\\n,,5\\n,300M,b\\n,300M,c\\n,,e\\n' | sfdisk -q disk.img >/dev/null 2>&1").c_str()), 0);
    ProgramRun dump = runProgram("/bin/sh", folder, outputs.path, "-c 'sfdisk --dump disk.img'");
    ASSERT_EQ(dump.status, 0) << dump.err;
    const std::vector<SfdiskPartition> partitions = sfdiskPartitions(dump.out);
    ASSERT_EQ(partitions.size(), 6u) << dump.out;
    ProgramRun types = runProgram("/bin/sh", folder, outputs.path, "-c 'sfdisk --label dos -T'");
    ASSERT_EQ(types.status, 0) << types.err;
    const std::map<unsigned, std::string> names = sfdiskTypeNames(types.out);

    ProgramRun list = run("--disk disk.img --list --json");
    ASSERT_EQ(list.status, 0) << list.err;
    const json table = json::parse(list.out).at("drivertable");
    EXPECT_EQ(table["disks"][0]["size"], (2ull << 30) / 512);
    std::vector<json> partitionRows;
    for (const json& row : table["rows"])
        if (!row["size"].is_null())
            partitionRows.push_back(row);
    for (const SfdiskPartition& p : partitions) {
        SCOPED_TRACE("sfdisk's partition at " + std::to_string(p.start));
        bool seen = false;
        for (const json& row : partitionRows) {
            if (row["start"] != p.start)
                continue;
            seen = true;
            EXPECT_EQ(row["size"], p.size);
            EXPECT_EQ(row["bytes"], p.size * 512);
            EXPECT_EQ(row["type"], p.type);
            EXPECT_EQ(row["typename"], names.at(p.type));
            EXPECT_EQ(row["kind"], p.type == 5 ? "EXTND" : "BOOT");
        }
        EXPECT_TRUE(seen);
    }
    // Every partition's boot row is one of sfdisk's partitions; the other rows with a size are the
    // tables of the extended chain behind its first.
    for (const json& row : partitionRows) {
        bool known = false;
        for (const SfdiskPartition& p : partitions)
            known = known || (row["start"] == p.start && row["size"] == p.size);
        EXPECT_TRUE(known || row["kind"] == "EXTND") << row;
    }

    // The text gives the same numbers: behind the number, kind and letter (an EXTND row has none),
    // the start, sectors, bytes and id in hexadecimal.
    ProgramRun text = run("--disk disk.img --list");
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.substr(0, text.out.find('\n')),
              "Disk HD0 disk.img: " + std::to_string(2ull << 30) + " bytes, " + std::to_string((2ull << 30) / 512) +
                  " sectors; 255 heads x 63 sectors, from its partition table");
    int matched = 0;
    std::istringstream lines(text.out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> words = wordsOf(line);
        if (words.size() < 8 || (words[1] != "BOOT" && words[1] != "EXTND"))
            continue;
        size_t first = words[1] == "BOOT" ? 3 : 2;
        for (const SfdiskPartition& p : partitions) {
            if (words[first] != std::to_string(p.start) || words[first + 1] != std::to_string(p.size))
                continue;
            matched++;
            EXPECT_EQ(words[first + 2], std::to_string(p.size * 512)) << line;
            EXPECT_EQ(std::stoul(words[first + 3], nullptr, 16), p.type) << line;
            EXPECT_NE(line.find("  " + names.at(p.type) + "  "), std::string::npos) << line;
        }
    }
    EXPECT_EQ(matched, 6) << text.out;
}

// The type names the listing gives are sfdisk's own, for every type it names.
TEST_F(HostListing, PartitionTypeNamesAreSfdisksOwn)
{
    ProgramRun types = runProgram("/bin/sh", folder, outputs.path, "-c 'sfdisk --label dos -T'");
    ASSERT_EQ(types.status, 0) << types.err;
    const std::map<unsigned, std::string> names = sfdiskTypeNames(types.out);
    ASSERT_GT(names.size(), 50u) << types.out;
    int named = 0;
    for (unsigned type = 0; type < 256; type++) {
        const char* name = partitionTypeName((uint8_t)type);
        if (!name)
            continue;
        named++;
        ASSERT_TRUE(names.count(type)) << std::hex << type;
        EXPECT_EQ(name, names.at(type)) << std::hex << type;
    }
    // The DOS types the survey follows or letters, and the Linux ones beside them.
    for (unsigned type : {0x01u, 0x04u, 0x05u, 0x06u, 0x07u, 0x0Bu, 0x0Cu, 0x0Eu, 0x0Fu, 0x82u, 0x83u, 0x85u, 0x8Eu, 0xEEu, 0xEFu})
        EXPECT_NE(partitionTypeName((uint8_t)type), nullptr) << std::hex << type;
    EXPECT_GT(named, 40);
}
