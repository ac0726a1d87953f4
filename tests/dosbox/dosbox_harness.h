// Runs DOS commands in a headless DOSBox and hands back what they left behind.
//
// Each run gets a fresh folder mounted as C:, with the files the test puts there; disk images can
// be mounted as BIOS hard disks 80h, 81h, ...; the commands run from an AUTOEXEC section and the
// whole run is bounded by `timeout`. Afterwards the test reads files from the folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct DosboxDisk {
    std::filesystem::path image;
    int cylinders;
    int heads = 16;
    int sectors = 63;
};

class DosboxRun {
public:
    DosboxRun();
    ~DosboxRun();

    // A file copied into C:\ under its DOS name.
    void addFile(const std::filesystem::path& source, const std::string& dosName);
    void writeFile(const std::string& dosName, const std::vector<uint8_t>& bytes);
    void writeFile(const std::string& dosName, const std::string& text);
    // The next BIOS hard disk (80h first).
    void addDisk(const DosboxDisk& disk);
    void addCommand(const std::string& command);

    // Runs DOSBox to the end of the commands. 1 when DOSBox exited by itself in time.
    int run(int timeoutSeconds = 60);

    std::filesystem::path folder() const { return folder_; }
    // A file the programs wrote, as bytes; empty when missing. DOS names are upper case.
    std::vector<uint8_t> readFile(const std::string& dosName) const;
    std::string readText(const std::string& dosName) const;
    bool exists(const std::string& dosName) const;
    std::string log() const;

private:
    std::filesystem::path root_;
    std::filesystem::path folder_;
    std::vector<DosboxDisk> disks_;
    std::vector<std::string> commands_;
};

// The artifacts under test.
std::filesystem::path builtProgram(const std::string& name);   // build/bin/NAME
std::filesystem::path builtFile(const std::string& relative);  // build/RELATIVE
