// Entry of the Linux dskward: host options first, the rest goes to the main routine unchanged, so
// `dskward --disk d.img A:I C:S` behaves like `DSKWARD.COM A:I C:S` on that disk.
#include <cstdio>
#include <cstring>
#include <vector>

#include "screen/host/disk_images.h"
#include "linux/driver_dump.h"
#include "screen/host/resident_file.h"
#include "table/command_line.h"
#include "table/dskward_main.h"

namespace {
const char helpText[] =
    "Usage: dskward [--disk IMAGE[,HEADS,SECTORS]]... [--save FILE] [ARGUMENTS]\n"
    "       dskward --dump FILE\n"
    "Prepares driver files of the dskward disk protector from disk images.\n"
    "\n"
    "  --disk IMAGE[,HEADS,SECTORS]\n"
    "        a disk image or block device, read-only, as the next BIOS hard disk (80h, 81h, ...);\n"
    "        without HEADS,SECTORS the geometry comes from its partition table, or 16 x 63\n"
    "  --save FILE\n"
    "        with drive arguments: write the driver file there (DOS would install it into memory)\n"
    "  --dump FILE\n"
    "        check a driver file and list its table\n"
    "  --help\n"
    "        this text\n"
    "\n"
    "ARGUMENTS are those of DSKWARD.COM: none opens the editor, /? shows its usage text, and drive\n"
    "arguments such as A:I C:S E:H G:W build the driver at once.\n";

enum { statusFailed = 1, statusBadOption = 2 };

int complain(const char* text, const char* detail)
{
    std::fprintf(stderr, "dskward: %s%s\n", text, detail);
    return statusBadOption;
}

// "--name VALUE" or "--name=VALUE": the value, or null when there is none.
const char* optionValue(int argc, char** argv, int& i, const char* name)
{
    size_t length = std::strlen(name);
    if (std::strncmp(argv[i], name, length) != 0)
        return nullptr;
    if (argv[i][length] == '=')
        return argv[i] + length + 1;
    if (argv[i][length] == 0 && i + 1 < argc)
        return argv[++i];
    return nullptr;
}

int isOption(const char* argument, const char* name)
{
    size_t length = std::strlen(name);
    return std::strncmp(argument, name, length) == 0 && (argument[length] == 0 || argument[length] == '=');
}
}  // namespace

int main(int argc, char** argv)
{
    const char* saveFile = nullptr;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; i++) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(helpText, stdout);
            return 0;
        }
        if (isOption(argv[i], "--dump")) {
            const char* file = optionValue(argc, argv, i, "--dump");
            if (!file || !*file)
                return complain("--dump needs a FILE", "");
            return dumpDriverFile(file);
        }
        if (isOption(argv[i], "--disk")) {
            const char* spec = optionValue(argc, argv, i, "--disk");
            if (!spec || !*spec)
                return complain("--disk needs IMAGE[,HEADS,SECTORS]", "");
            char error[512];
            if (!attachDiskImage(spec, error, sizeof error)) {
                std::fprintf(stderr, "dskward: %s\n", error);
                return statusFailed;
            }
        } else if (isOption(argv[i], "--save")) {
            saveFile = optionValue(argc, argv, i, "--save");
            if (!saveFile || !*saveFile)
                return complain("--save needs a FILE", "");
        } else {
            return complain("unknown option ", argv[i]);
        }
    }

    // The main routine sees its own name and the DOS-style arguments only.
    std::vector<char*> rest;
    rest.push_back(argv[0]);
    for (; i < argc; i++)
        rest.push_back(argv[i]);
    rest.push_back(nullptr);
    int restCount = (int)rest.size() - 1;

    // Decided before the survey: on this platform installation can only mean a driver file.
    RunWay way = chooseRunWay(restCount, rest.data());
    if (way == runWayInstall && !saveFile)
        return complain("installing the filter into memory needs DOS; ",
                        "give --save FILE to write the driver file instead");
    if (way != runWayInstall && saveFile)
        return complain("--save FILE goes with drive arguments such as C:S", "");
    setResidentFile(saveFile);
    return runDskward(restCount, rest.data());
}
