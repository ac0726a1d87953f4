// The files behind a block device given with --disk: what the kernel's device information names
// (a tree of the test's own stands in for /sys), and a real loop device where one can be made.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screen/host/block_device_files.h"
#include "tests/fixtures/loop_device.h"
#include "tests/fixtures/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
FileIdentity identityOfPath(const fs::path& path)
{
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return identityOf(st);
}

bool sameFiles(const std::vector<FileIdentity>& found, const std::vector<FileIdentity>& expected)
{
    if (found.size() != expected.size())
        return false;
    for (const FileIdentity& file : expected) {
        bool seen = false;
        for (const FileIdentity& one : found)
            seen = seen || sameIdentity(one, file);
        if (!seen)
            return false;
    }
    return true;
}

void writeText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The device information points at the files by their names, each ending in a line feed as
// the kernel writes it.
class DeviceInformation : public ::testing::Test {
protected:
    void TearDown() override { setDeviceInformationRoot("/sys"); }

    ScratchFolder scratch{"block-devices"};
    const fs::path root = scratch.path / "sys";
    const fs::path block = root / "devices" / "virtual" / "block";

    void device(const std::string& number, const std::string& folder)
    {
        fs::create_directories(root / "dev" / "block");
        fs::create_symlink("../../devices/virtual/block/" + folder, root / "dev" / "block" / number);
    }
};

TEST_F(DeviceInformation, NamesEveryFileBehindADeviceAtAnyDepth)
{
    const fs::path a = scratch.path / "a.img", b = scratch.path / "b.img";
    std::ofstream(a) << "a";
    std::ofstream(b) << "b";
    writeText(block / "loop5" / "loop" / "backing_file", a.string() + "\n");
    writeText(block / "loop5" / "loop5p1" / "partition", "1\n");
    writeText(block / "loop7" / "loop" / "backing_file", b.string() + "\n");
    writeText(block / "loop6" / "loop" / "backing_file", (scratch.path / "gone.img").string() + " (deleted)\n");
    // A mapping over both loop devices, and a broken tree whose device lies under itself.
    fs::create_directories(block / "dm-3" / "slaves");
    fs::create_symlink("../../loop5", block / "dm-3" / "slaves" / "loop5");
    fs::create_symlink("../../loop7", block / "dm-3" / "slaves" / "loop7");
    fs::create_directories(block / "dm-4" / "slaves");
    fs::create_symlink("../../dm-4", block / "dm-4" / "slaves" / "dm-4");
    fs::create_directories(block / "sda");
    device("7:5", "loop5");
    device("259:1", "loop5/loop5p1");
    device("7:6", "loop6");
    device("253:3", "dm-3");
    device("253:4", "dm-4");
    device("8:0", "sda");
    setDeviceInformationRoot(root.string());

    struct Case {
        const char* what;
        dev_t device;
        std::vector<FileIdentity> files;
    } cases[] = {
        {"a loop device", makedev(7, 5), {identityOfPath(a)}},
        {"a partition of it", makedev(259, 1), {identityOfPath(a)}},
        {"a mapping over two loop devices", makedev(253, 3), {identityOfPath(a), identityOfPath(b)}},
        {"a loop device whose file was deleted", makedev(7, 6), {}},
        {"a device under itself", makedev(253, 4), {}},
        {"a disk of its own", makedev(8, 0), {}},
        {"a device the information does not know", makedev(9, 9), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(sameFiles(filesBehindBlockDevice(c.device, -1), c.files));
    }
}

// Where this machine lets root make loop devices: the device's own report names the file even
// where the device information is not read.
TEST_F(DeviceInformation, ARealLoopDeviceNamesItsFile)
{
    const fs::path image = scratch.path / "d.img";
    std::ofstream(image) << std::string(64 * 512, '\0');
    LoopDevice loop(image.string());
    if (loop.device.empty())
        GTEST_SKIP() << "no loop device can be made here (it needs root and /dev/loop*)";
    const std::string& device = loop.device;

    int fd = ::open(device.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << device;
    struct stat st;
    ASSERT_EQ(::fstat(fd, &st), 0);
    const std::vector<FileIdentity> file = {identityOfPath(image)};
    EXPECT_TRUE(sameFiles(filesBehindBlockDevice(st.st_rdev, fd), file)) << "through both";
    EXPECT_TRUE(sameFiles(filesBehindBlockDevice(st.st_rdev, -1), file)) << "through the device information";
    setDeviceInformationRoot((scratch.path / "nothing").string());
    EXPECT_TRUE(sameFiles(filesBehindBlockDevice(st.st_rdev, fd), file)) << "through the device's report";
    ::close(fd);
}
}  // namespace

namespace {
// The devices a device is made of, as their numbers stand in each one's "dev": a partition's disk,
// a mapping's devices, at any depth; the device itself first.
TEST_F(DeviceInformation, NamesTheDevicesADeviceIsMadeOf)
{
    writeText(block / "loop5" / "dev", "7:5\n");
    writeText(block / "loop5" / "loop5p1" / "dev", "259:1\n");
    writeText(block / "loop5" / "loop5p1" / "partition", "1\n");
    writeText(block / "loop7" / "dev", "7:7\n");
    writeText(block / "dm-3" / "dev", "253:3\n");
    fs::create_directories(block / "dm-3" / "slaves");
    fs::create_symlink("../../loop5", block / "dm-3" / "slaves" / "loop5");
    fs::create_symlink("../../loop7", block / "dm-3" / "slaves" / "loop7");
    writeText(block / "dm-4" / "dev", "253:4\n");
    fs::create_directories(block / "dm-4" / "slaves");
    fs::create_symlink("../../dm-4", block / "dm-4" / "slaves" / "dm-4");
    device("7:5", "loop5");
    device("259:1", "loop5/loop5p1");
    device("7:7", "loop7");
    device("253:3", "dm-3");
    device("253:4", "dm-4");
    setDeviceInformationRoot(root.string());

    struct Case {
        const char* what;
        dev_t device;
        std::vector<dev_t> devices;
    } cases[] = {
        {"a loop device", makedev(7, 5), {makedev(7, 5)}},
        {"a partition of it", makedev(259, 1), {makedev(259, 1), makedev(7, 5)}},
        {"a mapping over two loop devices", makedev(253, 3), {makedev(253, 3), makedev(7, 5), makedev(7, 7)}},
        {"a device under itself", makedev(253, 4), {makedev(253, 4)}},
        {"a device the information does not know", makedev(9, 9), {makedev(9, 9)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<dev_t> found = devicesUnderBlockDevice(c.device);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front(), c.device);
        std::sort(found.begin(), found.end());
        std::vector<dev_t> expected = c.devices;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }
}
}  // namespace
