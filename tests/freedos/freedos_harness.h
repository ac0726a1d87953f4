// Boots FreeDOS in QEMU (headless, on a BIOS with the disk extensions) and hands back what DOS
// left behind.
//
// Each run gets its own copy of the FreeDOS boot floppy (A:), with the CONFIG.SYS lines, the
// AUTOEXEC.BAT commands and the files the test puts there, and optionally a hard disk image as
// drive 80h. AUTOEXEC.BAT ends with QUIT.COM, which ends QEMU through its debug-exit port. While
// DOS runs, the harness looks at the text screen through QEMU's monitor: it answers the
// protector's warning with ESC and DOS's critical-error prompt with a chosen key, and sends the
// test's keys when the screen shows what each waits for. A run that does not end in time fails
// with its last screen as a PNG beside the test log. Afterwards the test reads the floppy and the
// hard disk image.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

#include "tools/screen_picture.h"

class QemuMonitor;

// The FreeDOS boot floppy: DSKWARD_FREEDOS_IMAGE when set, else the one the build found (beside
// the sources, or beside the repository they were cloned from). Empty when there is none; then
// whyNot says so.
std::filesystem::path freedosFloppy(std::string& whyNot);

// Every FreeDOS test: skipped, with the reason, where there is no FreeDOS floppy.
class FreedosTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// The text of a screen, 25 lines of 80 characters.
std::string screenText(const ScreenCells& screen);

class FreedosRun {
public:
    FreedosRun();
    ~FreedosRun();
    FreedosRun(const FreedosRun&) = delete;
    FreedosRun& operator=(const FreedosRun&) = delete;

    // A scratch folder of the run's own, removed afterwards (kept with DSKWARD_KEEP_FREEDOS_RUNS).
    std::filesystem::path folder() const { return root_; }

    // Files on the floppy, in A:\ under their DOS names (upper case, 8.3).
    void addFile(const std::filesystem::path& source, const std::string& dosName);
    // A file taken from another floppy image, as a user copies it from a disk.
    void addFileFromImage(const std::filesystem::path& image, const std::string& dosName);
    void writeFile(const std::string& dosName, const std::vector<uint8_t>& bytes);
    void writeFile(const std::string& dosName, const std::string& text);
    // After the run: a file on the floppy, empty when it is missing.
    std::vector<uint8_t> readFile(const std::string& dosName) const;
    std::string readText(const std::string& dosName) const;
    bool exists(const std::string& dosName) const;

    // CONFIG.SYS lines, after the harness's own (no boot menu, FILES=20) and before SHELL=.
    void addConfigLine(const std::string& line);
    // AUTOEXEC.BAT commands, after @ECHO OFF; QUIT.COM runs after the last.
    void addCommand(const std::string& command);
    // Commands that write the exit status of the command before them into A:\dosFile, as IF
    // ERRORLEVEL sees it: the largest of levels (from the largest down; 0 is always reached) that
    // the status reaches, as a number and a blank ("10 ").
    void addExitStatusCommands(const std::string& dosFile, const std::vector<int>& levels);
    // BIOS hard disk 80h; addHardDisk gives the next one (81h, 82h, ...).
    void setHardDisk(const std::filesystem::path& image);
    void addHardDisk(const std::filesystem::path& image);

    // A key for QEMU's sendkey ("esc", "f2", "ret", "shift-n"), sent once the screen shows
    // waitFor and holds still; with an empty waitFor, once the screen has changed since the key
    // before it. Keys go out in the order added.
    void addKey(const std::string& qemuKey, const std::string& waitFor = "");
    // The key that answers DOS's critical-error prompt ("(A)bort, (I)gnore, (R)etry, (F)ail?").
    void answerCriticalErrors(const std::string& qemuKey) { criticalErrorKey_ = qemuKey; }

    // Boots and runs to the end of AUTOEXEC.BAT. 1 when QEMU was ended by QUIT.COM in time.
    // With DSKWARD_FREEDOS_WARNING_DUMP=FILE in the environment, the screen of the first warning
    // goes to FILE as a screen dump (tools/make_freedos_picture.sh draws it).
    int run(int timeoutSeconds = 30);
    // What went wrong, for the test's message: the harness's notes and the picture's path.
    std::string failure() const { return failure_; }

    // What the run met on the screen.
    int warnings = 0;          // warning screens, each answered with ESC
    int criticalErrors = 0;    // critical-error prompts, each answered
    int keysSent = 0;          // of the keys added
    ScreenCells firstWarning{};   // the screen of the first warning
    ScreenCells lastScreen{};

private:
    struct Key {
        std::string name;
        std::string waitFor;
    };
    struct Watch;
    void note(const std::string& text);
    void writeStartFiles();
    pid_t startQemu(int timeoutSeconds);
    // One look at the screen: the warning, the critical-error prompt or the next key answered.
    void answer(QemuMonitor& monitor, const ScreenCells& screen, uint16_t keyboardHead, Watch& watch);
    void keepHungScreen(QemuMonitor& monitor, int timeoutSeconds);
    std::filesystem::path root_;
    std::filesystem::path floppy_;
    std::vector<std::filesystem::path> hardDisks_;
    std::vector<std::string> configLines_;
    std::vector<std::string> commands_;
    std::vector<Key> keys_;
    std::string criticalErrorKey_ = "f";
    int labels_ = 0;
    std::string failure_;
};

// The artifacts under test, in the build folder.
std::filesystem::path builtFile(const std::string& relative);
// The floppy image users take away: the programs come from there.
std::filesystem::path distributionFloppy();
