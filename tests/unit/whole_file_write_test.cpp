// The write that every saved file goes through, where its outside cannot tell: a folder swapped
// on the target's path while the write runs, and a signal that ends the program halfway.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screen/host/disk_images.h"
#include "screen/host/whole_file_write.h"
#include "tests/fixtures/folder_state.h"
#include "tests/fixtures/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
const std::string newBytes(782, 'N');

std::string textOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The folder is checked once and held: relinking the path to the disk's own folder after the
// checks changes nothing about where the bytes go.
TEST(WholeFileWrite, TheFolderCheckedIsTheFolderWritten)
{
    ScratchFolder scratch("held-folder");
    fs::create_directory("disks");
    fs::create_directory("harmless");
    std::ofstream("disks/disk.img") << std::string(4 * 512, 'D');
    char error[256];
    ASSERT_EQ(attachDiskImage("disks/disk.img", error, sizeof error), 1) << error;
    fs::create_directory_symlink("harmless", "d");
    const auto disksBefore = folderState("disks");

    WholeFileWrite write;
    ASSERT_EQ(write.begin("d/disk.img"), 1) << write.why();
    // The link now leads to the disk's folder, as a hostile user would turn it.
    fs::remove("d");
    fs::create_directory_symlink("disks", "d");
    EXPECT_EQ(write.write((const uint8_t*)newBytes.data(), newBytes.size()), 1);
    EXPECT_EQ(write.finish(), 1) << write.why();

    EXPECT_EQ(textOf("harmless/disk.img"), newBytes);
    EXPECT_EQ(folderState("disks"), disksBefore) << "the disk stays as it was";
    detachDiskImages();
}

// Run in a child of its own, as the program would meet the signal: a write begun, the signal,
// then what the program had to do next.
struct SignalCase {
    const char* what;
    int signal;
    enum { defaultAction, handlerThatEnds, ignored } before;
};

void childHandler(int) { _exit(40); }

TEST(WholeFileWrite, ASignalThatEndsTheProgramLeavesNoTemporaryFile)
{
    const SignalCase cases[] = {
        {"SIGINT", SIGINT, SignalCase::defaultAction},
        {"SIGTERM", SIGTERM, SignalCase::defaultAction},
        {"SIGHUP", SIGHUP, SignalCase::defaultAction},
        // The program's own handling (the terminal put back, the end) still comes after.
        {"SIGTERM with a handler of the program's", SIGTERM, SignalCase::handlerThatEnds},
        {"SIGHUP ignored (nohup)", SIGHUP, SignalCase::ignored},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch("signal-during-write");
        std::ofstream("f.com") << "old";
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.before == SignalCase::handlerThatEnds)
                signal(c.signal, childHandler);
            else
                signal(c.signal, c.before == SignalCase::ignored ? SIG_IGN : SIG_DFL);
            WholeFileWrite write;
            if (!write.begin("f.com") || !write.write((const uint8_t*)newBytes.data(), newBytes.size()))
                _exit(2);
            raise(c.signal);
            _exit(write.finish() ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator("."))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"f.com"}) << "nothing temporary stays behind";
        switch (c.before) {
        case SignalCase::defaultAction:
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "the signal still ends it: " << status;
            EXPECT_EQ(textOf("f.com"), "old");
            break;
        case SignalCase::handlerThatEnds:
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 40) << status;
            EXPECT_EQ(textOf("f.com"), "old");
            break;
        case SignalCase::ignored:
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_EQ(textOf("f.com"), newBytes);
            break;
        }
    }
}

// Over the file size limit the write fails and says so; SIGXFSZ does not end the program with
// its temporary file left behind.
TEST(WholeFileWrite, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram)
{
    ScratchFolder scratch("size-limit");
    std::ofstream("f.com") << "old";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        rlimit small = {100, 100};
        setrlimit(RLIMIT_FSIZE, &small);
        WholeFileWrite write;
        if (!write.begin("f.com"))
            _exit(2);
        write.write((const uint8_t*)newBytes.data(), newBytes.size());
        _exit(write.finish() ? 0 : write.why() == "cannot write: File too large" ? 3 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
    EXPECT_EQ(textOf("f.com"), "old");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"f.com"});
}
}  // namespace
