#include "tests/freedos/freedos_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <zlib.h>

#include "tests/freedos/image_files.h"
#include "tests/freedos/qemu_monitor.h"

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

const int pollMilliseconds = 25;

// The protector's warning: its text at row 1, column 9, in CFh, and the cursor behind it.
const char warningText[] = "protected fields writing ! Press ESC";
const int warningRow = 1, warningColumn = 9;

int unpackFloppy(const fs::path& source, const fs::path& target)
{
    // gzread reads an uncompressed image unchanged, so both forms of the floppy work.
    gzFile in = gzopen(source.c_str(), "rb");
    if (!in)
        return 0;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    int got;
    while ((got = gzread(in, chunk, sizeof chunk)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    int ok = got == 0 && bytes.size() == 1474560;
    gzclose(in);
    return ok && writeHostBytes(target, bytes);
}

bool sameScreen(const ScreenCells& a, const ScreenCells& b)
{
    return a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn &&
           std::memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

// A key the harness sent in answer to the screen, until its effect has been seen: the program
// took it from the type-ahead buffer (the buffer's head moved) and then redrew the screen, or
// let it stand a while (a warning shown again looks exactly as before). A key that nothing takes
// in time is taken to have been lost, and the same screen is answered again.
struct Reaction {
    bool active = false;
    ScreenCells screen{};
    uint16_t head = 0;
    bool taken = false;
    Clock::time_point sentAt, takenAt;

    void start(const ScreenCells& now, uint16_t keyboardHead)
    {
        active = true;
        screen = now;
        head = keyboardHead;
        taken = false;
        sentAt = Clock::now();
    }

    bool settled(const ScreenCells& now, uint16_t keyboardHead, bool& again)
    {
        using std::chrono::milliseconds;
        if (!taken && keyboardHead != head) {
            taken = true;
            takenAt = Clock::now();
        }
        if (taken)
            return !sameScreen(now, screen) || Clock::now() - takenAt > milliseconds(200);
        again = Clock::now() - sentAt > milliseconds(2000);
        return again;
    }
};

std::string rowText(const ScreenCells& screen, int row)
{
    std::string text;
    for (int column = 0; column < pictureColumns; column++) {
        uint8_t c = (uint8_t)screen.cells[row * pictureColumns + column];
        text += c >= 0x20 && c < 0x7F ? (char)c : ' ';
    }
    return text;
}

bool warningShown(const ScreenCells& screen)
{
    const int length = (int)std::strlen(warningText);
    if (screen.cursorRow != warningRow || screen.cursorColumn != warningColumn + length)
        return false;
    for (int i = 0; i < length; i++)
        if (screen.cells[warningRow * pictureColumns + warningColumn + i] != (0xCF00 | (uint8_t)warningText[i]))
            return false;
    return true;
}

// FreeDOS asks "(A)bort, (I)gnore, (R)etry, (F)ail?" with the cursor behind the question.
bool criticalErrorShown(const ScreenCells& screen)
{
    if (screen.cursorRow < 0 || screen.cursorRow >= pictureRows)
        return false;
    std::string row = rowText(screen, screen.cursorRow).substr(0, (size_t)screen.cursorColumn);
    return row.find("(A)bort") != std::string::npos && row.find("(F)ail?") != std::string::npos;
}

std::string currentTestName()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-a-test";
    for (char& c : name)
        if (c == '/')
            c = '_';
    return name;
}

std::string fileText(const fs::path& path)
{
    std::vector<uint8_t> bytes = readHostBytes(path);
    return std::string(bytes.begin(), bytes.end());
}
}  // namespace

fs::path freedosFloppy(std::string& whyNot)
{
    if (const char* named = std::getenv("DSKWARD_FREEDOS_IMAGE"); named && *named) {
        if (fs::is_regular_file(named))
            return named;
        whyNot = std::string("DSKWARD_FREEDOS_IMAGE names ") + named + ", which is not there";
        return {};
    }
    if (*FREEDOS_FLOPPY && fs::is_regular_file(FREEDOS_FLOPPY))
        return FREEDOS_FLOPPY;
    whyNot = "no FreeDOS boot floppy: none was found at configure time (" FREEDOS_FLOPPY_SEARCHED
             "), and DSKWARD_FREEDOS_IMAGE is not set";
    return {};
}

void FreedosTest::SetUp()
{
    std::string whyNot;
    if (freedosFloppy(whyNot).empty())
        GTEST_SKIP() << "FreeDOS tests skipped: " << whyNot;
}

std::string screenText(const ScreenCells& screen)
{
    std::string text;
    for (int row = 0; row < pictureRows; row++)
        text += rowText(screen, row) + "\n";
    return text;
}

FreedosRun::FreedosRun()
{
    char pattern[] = "/tmp/freedos-run-XXXXXX";
    if (!mkdtemp(pattern)) {
        note("no scratch folder");
        return;
    }
    root_ = pattern;
    floppy_ = root_ / "floppy.img";
    std::string whyNot;
    fs::path source = freedosFloppy(whyNot);
    if (source.empty())
        note(whyNot);
    else if (!unpackFloppy(source, floppy_))
        note(source.string() + ": not a 1.44 MB floppy image (plain or gzip-compressed)");
}

FreedosRun::~FreedosRun()
{
    if (!root_.empty() && !std::getenv("DSKWARD_KEEP_FREEDOS_RUNS")) {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
}

void FreedosRun::note(const std::string& text) { failure_ += text + "\n"; }

void FreedosRun::addFile(const fs::path& source, const std::string& dosName)
{
    std::string error;
    if (!fs::is_regular_file(source))
        note(source.string() + ": not there");
    else if (!copyIntoImage(mtoolsImage(floppy_), source, dosName, error))
        note(error);
}

void FreedosRun::addFileFromImage(const fs::path& image, const std::string& dosName)
{
    std::vector<uint8_t> bytes;
    if (!readFromImage(mtoolsImage(image), dosName, bytes))
        note(image.string() + ": holds no " + dosName);
    else
        writeFile(dosName, bytes);
}

void FreedosRun::writeFile(const std::string& dosName, const std::vector<uint8_t>& bytes)
{
    fs::path source = root_ / ("file." + dosName);
    if (!writeHostBytes(source, bytes))
        note(source.string() + ": cannot be written");
    else
        addFile(source, dosName);
    std::error_code ignored;
    fs::remove(source, ignored);
}

void FreedosRun::writeFile(const std::string& dosName, const std::string& text)
{
    writeFile(dosName, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> FreedosRun::readFile(const std::string& dosName) const
{
    std::vector<uint8_t> bytes;
    readFromImage(mtoolsImage(floppy_), dosName, bytes);
    return bytes;
}

std::string FreedosRun::readText(const std::string& dosName) const
{
    std::vector<uint8_t> bytes = readFile(dosName);
    return std::string(bytes.begin(), bytes.end());
}

bool FreedosRun::exists(const std::string& dosName) const
{
    std::vector<uint8_t> bytes;
    return readFromImage(mtoolsImage(floppy_), dosName, bytes);
}

void FreedosRun::addConfigLine(const std::string& line) { configLines_.push_back(line); }

void FreedosRun::addCommand(const std::string& command) { commands_.push_back(command); }

void FreedosRun::addExitStatusCommands(const std::string& dosFile, const std::vector<int>& levels)
{
    const std::string label = "S" + std::to_string(++labels_) + "L";
    for (int level : levels)
        addCommand("IF ERRORLEVEL " + std::to_string(level) + " GOTO " + label + std::to_string(level));
    for (int level : levels) {
        addCommand(":" + label + std::to_string(level));
        // A blank before ">": the shell would read a digit there as part of the redirection.
        addCommand("ECHO " + std::to_string(level) + " >A:\\" + dosFile);
        addCommand("GOTO " + label + "END");
    }
    addCommand(":" + label + "END");
}

void FreedosRun::setHardDisk(const fs::path& image) { hardDisks_ = {fs::absolute(image)}; }

void FreedosRun::addHardDisk(const fs::path& image) { hardDisks_.push_back(fs::absolute(image)); }

void FreedosRun::addKey(const std::string& qemuKey, const std::string& waitFor) { keys_.push_back({qemuKey, waitFor}); }

void FreedosRun::writeStartFiles()
{
    // No boot menu and no pause for F5/F8; the shell stays the floppy's own.
    std::string config = "SWITCHES=/N\r\nFILES=20\r\n";
    for (const std::string& line : configLines_)
        config += line + "\r\n";
    config += "SHELL=A:\\COMMAND.COM /E:512 /P\r\n";
    writeFile("CONFIG.SYS", config);
    std::string autoexec = "@ECHO OFF\r\n";
    for (const std::string& command : commands_)
        autoexec += command + "\r\n";
    autoexec += "QUIT.COM\r\n";
    writeFile("AUTOEXEC.BAT", autoexec);
    addFile(builtFile("probes/QUIT.COM"), "QUIT.COM");
}

// What the harness keeps between two looks at the screen.
struct FreedosRun::Watch {
    ScreenCells previous{};
    bool havePrevious = false;
    ScreenCells keyBase{};   // the screen when the last of the test's keys went out
    size_t nextKey = 0;
    Reaction pending;
};

pid_t FreedosRun::startQemu(int timeoutSeconds)
{
    std::vector<std::string> arguments = {
        // timeout ends QEMU even if this process does not live to do it.
        "timeout", "-k", "5", std::to_string(timeoutSeconds + 15), "qemu-system-i386",
        "-display", "none", "-net", "none",
        "-drive", "file=" + floppy_.string() + ",format=raw,if=floppy",
        "-boot", "a",
        "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04",
        "-monitor", "unix:" + (root_ / "monitor.sock").string() + ",server,nowait",
        // The BIOS's own messages, for a run that went wrong.
        "-chardev", "file,id=bios,path=" + (root_ / "bios.log").string(),
        "-device", "isa-debugcon,iobase=0x402,chardev=bios",
    };
    for (const fs::path& disk : hardDisks_) {
        // A virtio disk: DOS sees it through the BIOS alone, as BIOS disk 80h (the next 81h, ...),
        // like any other. An IDE disk would do as well, but while every host core is busy, the
        // BIOS polling its status port can keep QEMU from finishing the request, and the BIOS
        // then waits out its 32-second timeout.
        arguments.push_back("-drive");
        arguments.push_back("file=" + disk.string() + ",format=raw,if=virtio");
    }
    pid_t child = fork();
    if (child != 0)
        return child;
    // QEMU writes the monitor's memory dumps into its working folder: the run's own.
    if (chdir(root_.c_str()) != 0)
        _exit(126);
    int out = open((root_ / "qemu.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

void FreedosRun::answer(QemuMonitor& monitor, const ScreenCells& screen, uint16_t keyboardHead, Watch& watch)
{
    const bool holdsStill = watch.havePrevious && sameScreen(screen, watch.previous);
    watch.previous = screen;
    watch.havePrevious = true;
    bool again = false;
    if (watch.pending.active && watch.pending.settled(screen, keyboardHead, again))
        watch.pending.active = false;
    if (watch.pending.active)
        return;
    std::string key;
    if (warningShown(screen)) {
        if (!again && warnings++ == 0)
            firstWarning = screen;
        key = "esc";
    } else if (criticalErrorShown(screen)) {
        criticalErrors += !again;
        key = criticalErrorKey_;
    } else if (watch.nextKey < keys_.size() && holdsStill) {
        const Key& next = keys_[watch.nextKey];
        if (next.waitFor.empty() ? !sameScreen(screen, watch.keyBase)
                                 : screenText(screen).find(next.waitFor) != std::string::npos) {
            key = next.name;
            watch.nextKey++;
            keysSent++;
            watch.keyBase = screen;
        }
    }
    if (!key.empty()) {
        monitor.sendKey(key);
        watch.pending.start(screen, keyboardHead);
    }
}

void FreedosRun::keepHungScreen(QemuMonitor& monitor, int timeoutSeconds)
{
    const std::string late = "DOS did not reach the end of AUTOEXEC.BAT in " + std::to_string(timeoutSeconds) + " s";
    const fs::path picture = builtFile("Testing/Temporary") / ("freedos-" + currentTestName() + ".png");
    int width, height;
    std::vector<uint8_t> rgb;
    std::error_code ignored;
    fs::create_directories(picture.parent_path(), ignored);
    if (monitor.screenshot("hung.ppm") && readPpm(root_ / "hung.ppm", width, height, rgb) &&
        writePng(picture.string(), width, height, rgb))
        note(late + "; its screen then: " + picture.string());
    else
        note(late + ", and its screen could not be kept");
    note("the last text screen:\n" + screenText(lastScreen));
    note("the BIOS's messages:\n" + fileText(root_ / "bios.log"));
}

int FreedosRun::run(int timeoutSeconds)
{
    if (failure_.empty())
        writeStartFiles();
    if (!failure_.empty())
        return 0;
    pid_t child = startQemu(timeoutSeconds);
    if (child < 0) {
        note("cannot start QEMU");
        return 0;
    }
    QemuMonitor monitor;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    const bool connected = monitor.connect(root_ / "monitor.sock", 10000);
    int status = 0;
    bool ended = false;
    Watch watch;
    while (!(ended = waitpid(child, &status, WNOHANG) == child) && Clock::now() < deadline) {
        ScreenCells screen{};
        uint16_t keyboardHead;
        if (connected && monitor.readScreen(root_, screen, keyboardHead)) {
            lastScreen = screen;
            answer(monitor, screen, keyboardHead, watch);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMilliseconds));
    }
    if (!ended) {
        keepHungScreen(monitor, timeoutSeconds);
        // timeout hands the signal on to QEMU, and kills it after a grace period.
        if (!connected || !monitor.command("quit"))
            kill(child, SIGTERM);
        waitpid(child, &status, 0);
        return 0;
    }
    if (const char* dump = std::getenv("DSKWARD_FREEDOS_WARNING_DUMP"); dump && *dump && warnings > 0)
        writeScreenDump(dump, firstWarning);
    // QEMU's exit status after QUIT.COM's byte 0 at the debug-exit port.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) {
        note("QEMU ended otherwise than through QUIT.COM (status " + std::to_string(status) + "):\n" +
             fileText(root_ / "qemu.log"));
        return 0;
    }
    return 1;
}

fs::path builtFile(const std::string& relative) { return fs::path(BUILD_DIR) / relative; }

fs::path distributionFloppy() { return builtFile("dist/dskward.img"); }
