// Disks that DOS's own FDISK partitioned, surveyed by the Linux build. Each blank image is
// partitioned under FreeDOS by FreeDOS FDISK (/PRI, /EXT, /LOG), its geometry read from the BIOS
// (GEOMETRY.COM); every FAT partition is then formatted with a label of its own and a WHO.TXT
// holding it, and DOS says which partition each of its letters is. The Linux `dskward --list
// --json` of the same images must read them with the BIOS's geometry, give the same letters to
// the same partitions (their boot rows at the partitions' first sectors; a drive past cylinder
// 1023 named by the survey's notice instead), and its driver file for
// X:H followed by the next letter :W, loaded by DEVICE=, must make exactly DOS's X: unreadable.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/dosbox/int13_results.h"
#include "tests/fixtures/scratch_folder.h"
#include "tests/freedos/drive_labels.h"
#include "tests/freedos/freedos_harness.h"
#include "tests/freedos/image_files.h"
#include "tests/tmux/tmux_session.h"

namespace {

using nlohmann::json;

struct FdiskDisk {
    const char* size;                   // for truncate
    std::vector<std::string> commands;  // FDISK's switches, before the disk's number
};

struct FdiskCase {
    const char* name;
    std::vector<FdiskDisk> disks;
    std::vector<char> hiddenLetters;   // each X of a run with X:H and the next letter :W
};

void PrintTo(const FdiskCase& c, std::ostream* out) { *out << c.name; }

const FdiskCase fdiskCases[] = {
    // 128 x 63 from the BIOS: a primary, then three logical drives (the last FAT32).
    {"TwoGigabytes", {{"2G", {"/PRI:300", "/EXT:100,100", "/LOG:300", "/LOG:300", "/LOG:100,100"}}}, {'D', 'E'}},
    // 255 x 63, an extended partition of type 0Fh reaching past cylinder 1023, written modulo 1024.
    // Past it, the drives share one area: with E: reaching into it, only C:H and D:H are exact.
    {"TwelveGigabytes", {{"12G", {"/PRI:1000", "/EXT:100,100", "/LOG:3000", "/LOG:5000", "/LOG:100,100"}}}, {'C', 'D'}},
    // The primaries of both disks come before the logical drives of either.
    {"TwoGigabytesBeside200Megabytes",
     {{"2G", {"/PRI:300", "/EXT:100,100", "/LOG:300", "/LOG:100,100"}}, {"200M", {"/PRI:80", "/EXT:100,100", "/LOG:100,100"}}},
     {'E'}},
};

const char lastLetter = 'J';

// A partition as sfdisk reads it off the image.
struct Partition {
    uint64_t start, sectors;
    uint8_t type;
    std::string label;   // for a FAT partition: the one given here
};

bool isFat16(uint8_t type) { return type == 0x01 || type == 0x04 || type == 0x06 || type == 0x0E; }
bool isFat32(uint8_t type) { return type == 0x0B || type == 0x0C; }

class FdiskDisksUnderFreedos : public FreedosTest, public ::testing::WithParamInterface<FdiskCase> {
protected:
    ScratchFolder scratch{"dskward-fdisk"};
    std::vector<std::filesystem::path> images;
    std::vector<std::pair<int, int>> biosGeometry;   // heads, sectors of each disk
    std::vector<std::vector<Partition>> partitions;  // of each disk

    std::filesystem::path fdisk()
    {
        std::string whyNot;
        return freedosFloppy(whyNot).parent_path() / "programs" / "FDISK.EXE";
    }

    // Partitions the blank images with FDISK and reads back the BIOS's geometry of each.
    void partitionUnderFreedos()
    {
        FreedosRun dos;
        dos.addFile(fdisk(), "FDISK.EXE");
        dos.addFile(builtFile("probes/GEOMETRY.COM"), "GEOMETRY.COM");
        const FdiskCase& c = GetParam();
        for (size_t d = 0; d < c.disks.size(); d++) {
            images.push_back(scratch.path / ("disk" + std::to_string(d) + ".img"));
            std::string output;
            ASSERT_TRUE(runBounded("truncate -s " + std::string(c.disks[d].size) + " " + shellQuote(images[d].string()), output))
                << output;
            dos.addHardDisk(images[d]);
            for (const std::string& command : c.disks[d].commands)
                dos.addCommand("FDISK " + command + " " + std::to_string(d + 1));
        }
        dos.addCommand("GEOMETRY.COM > GEOMETRY.TXT");
        ASSERT_TRUE(dos.run(90)) << dos.failure();
        for (const std::string& line : resultLines(dos.readText("GEOMETRY.TXT"))) {
            unsigned drive = 0, heads = 0, sectors = 0;
            if (std::sscanf(line.c_str(), "%x %x %x", &drive, &heads, &sectors) == 3)
                biosGeometry.push_back({(int)heads, (int)sectors});
        }
        ASSERT_EQ(biosGeometry.size(), images.size()) << dos.readText("GEOMETRY.TXT");
    }

    // What sfdisk reads of each image; each FAT partition formatted, labelled and given WHO.TXT.
    void formatWithLabels()
    {
        int next = 0;
        for (size_t d = 0; d < images.size(); d++) {
            std::string output;
            ASSERT_TRUE(runBounded(shellQuote(SFDISK) + " --json " + shellQuote(images[d].string()), output)) << output;
            json table = json::parse(output.substr(output.find('{')));
            std::vector<Partition> found;
            for (const json& p : table["partitiontable"]["partitions"]) {
                Partition part = {p["start"].get<uint64_t>(), p["size"].get<uint64_t>(),
                                  (uint8_t)std::stoi(p["type"].get<std::string>(), nullptr, 16), ""};
                found.push_back(part);
                if (!isFat16(part.type) && !isFat32(part.type))
                    continue;
                found.back().label = "PART" + std::to_string(++next);
                const auto& [heads, sectors] = biosGeometry[d];
                ASSERT_TRUE(runBounded(shellQuote(MKFS_FAT) + (isFat32(part.type) ? " -F 32" : " -F 16") + " -n " +
                                           found.back().label + " -g " + std::to_string(heads) + "/" +
                                           std::to_string(sectors) + " --offset " + std::to_string(part.start) +
                                           " -h " + std::to_string(part.start) + " " + shellQuote(images[d].string()) +
                                           " " + std::to_string(part.sectors / 2),
                                       output, 60))
                    << output;
                std::filesystem::path who = scratch.path / "who.txt";
                std::string text = found.back().label + "\r\n";
                ASSERT_TRUE(writeHostBytes(who, std::vector<uint8_t>(text.begin(), text.end())));
                std::string error;
                ASSERT_TRUE(copyIntoImage(mtoolsImage(images[d], part.start * 512), who, "WHO.TXT", error)) << error;
            }
            partitions.push_back(found);
        }
    }

    static constexpr const char* pastCylinder1023 = "(a drive past cylinder 1023)";

    // Whether the partition of this label begins past cylinder 1023 of the BIOS's geometry.
    bool startsPastCylinder1023(const std::string& label) const
    {
        for (size_t d = 0; d < partitions.size(); d++)
            for (const Partition& p : partitions[d])
                if (p.label == label)
                    return p.start / ((uint64_t)biosGeometry[d].first * biosGeometry[d].second) > 1023;
        return false;
    }

    static void copyEachDrive(FreedosRun& dos) { copyEachDrivesLabel(dos, lastLetter); }
    static std::vector<std::string> labelsRead(const FreedosRun& dos) { return labelsByLetter(dos, lastLetter); }

    std::string linuxDisks() const
    {
        std::string words;
        for (const std::filesystem::path& image : images)
            words += " --disk " + shellQuote(image.string());
        return words;
    }

    // The labels in the order of the letters the Linux survey gives: each lettered boot row is
    // the first sector of a partition, under the BIOS's geometry.
    std::vector<std::string> labelsByLinuxLetters(std::string& why) const
    {
        std::string output;
        if (!runBounded(shellQuote(builtFile("bin/dskward").string()) + linuxDisks() + " --list --json 2>&1", output)) {
            why = output;
            return {};
        }
        json listing = json::parse(output);
        std::map<char, std::string> byLetter;
        for (const json& row : listing["drivertable"]["rows"]) {
            if (row["kind"] != "BOOT" || row["letter"].is_null() || row["bios"].get<int>() < 0x80)
                continue;
            size_t d = (size_t)row["bios"].get<int>() - 0x80;
            const auto& [heads, sectors] = biosGeometry[d];
            uint64_t block = ((uint64_t)row["cylinder"].get<int>() * heads + row["head"].get<int>()) * sectors +
                             row["sector"].get<int>() - 1;
            std::string label = "(a boot row at no partition's start)";
            for (const Partition& p : partitions[d])
                if (p.start == block)
                    label = p.label;
            byLetter[row["letter"].get<std::string>()[0]] = label;
        }
        // Drives that begin past cylinder 1023 have no rows: the notice names them.
        for (const json& notice : listing["drivertable"]["notices"]) {
            std::string text = notice.get<std::string>();
            if (text.find(" past ") == std::string::npos)
                continue;
            for (size_t at = text.find(": ") + 2; at + 1 < text.size() && text[at + 1] == ':'; at += 3)
                if (!byLetter.count(text[at]))
                    byLetter[text[at]] = pastCylinder1023;
        }
        std::vector<std::string> labels;
        for (const auto& [letter, label] : byLetter)
            labels.push_back(label);
        why = output;
        return labels;
    }
};

TEST_P(FdiskDisksUnderFreedos, GetDosLettersFromTheLinuxSurveyAndItsDriverFileHidesExactlyTheDriveNamed)
{
    if (!std::filesystem::is_regular_file(fdisk()))
        GTEST_SKIP() << "no FreeDOS FDISK at " << fdisk();
    partitionUnderFreedos();
    if (HasFatalFailure())
        return;
    formatWithLabels();
    if (HasFatalFailure())
        return;

    // The geometry the Linux build reads each image with is the BIOS's; the disk's line names its
    // size too.
    std::string output;
    ASSERT_TRUE(runBounded(shellQuote(builtFile("bin/dskward").string()) + linuxDisks() + " --list 2>&1", output)) << output;
    for (size_t d = 0; d < images.size(); d++) {
        const uint64_t bytes = std::filesystem::file_size(images[d]);
        EXPECT_NE(output.find("Disk HD" + std::to_string(d) + " " + images[d].string() + ": " + std::to_string(bytes) +
                              " bytes, " + std::to_string(bytes / 512) + " sectors; " +
                              std::to_string(biosGeometry[d].first) + " heads x " +
                              std::to_string(biosGeometry[d].second) + " sectors, from its partition table\n"),
                  std::string::npos)
            << output;
    }

    std::vector<std::string> dosLabels;
    {
        FreedosRun dos;
        for (const std::filesystem::path& image : images)
            dos.addHardDisk(image);
        copyEachDrive(dos);
        ASSERT_TRUE(dos.run(60)) << dos.failure();
        dosLabels = labelsRead(dos);
    }
    ASSERT_GE(dosLabels.size(), 3u) << "the letters DOS gives";
    std::vector<std::string> expectedLetters = dosLabels;
    for (std::string& label : expectedLetters)
        if (startsPastCylinder1023(label))
            label = pastCylinder1023;
    std::string listing;
    EXPECT_EQ(labelsByLinuxLetters(listing), expectedLetters) << listing;

    for (char hidden : GetParam().hiddenLetters) {
        SCOPED_TRACE(std::string(1, hidden) + ":H");
        std::string save = shellQuote(builtFile("bin/dskward").string()) + linuxDisks() + " --save Z.COM " + hidden +
                           ":H " + (char)(hidden + 1) + ":W 2>&1";
        std::filesystem::remove(scratch.path / "Z.COM");
        ASSERT_TRUE(runBounded(save, output)) << output;
        FreedosRun dos;
        for (const std::filesystem::path& image : images)
            dos.addHardDisk(image);
        dos.addFile(scratch.path / "Z.COM", "Z.COM");
        dos.addConfigLine("DEVICE=A:\\Z.COM");
        copyEachDrive(dos);
        ASSERT_TRUE(dos.run(90)) << dos.failure();
        std::vector<std::string> expected = dosLabels;
        expected[(size_t)(hidden - 'C')] = "";
        while (!expected.empty() && expected.back().empty())
            expected.pop_back();
        EXPECT_EQ(labelsRead(dos), expected) << output;
        EXPECT_GE(dos.criticalErrors, 1) << "DOS could not read " << hidden << ":\n" << screenText(dos.lastScreen);
    }
}

INSTANTIATE_TEST_SUITE_P(Disks, FdiskDisksUnderFreedos, ::testing::ValuesIn(fdiskCases),
                         [](const ::testing::TestParamInfo<FdiskCase>& info) { return std::string(info.param.name); });

}  // namespace
