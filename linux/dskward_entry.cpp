// Entry of the Linux dskward: the host options, read by getopt_long in any order among the
// DOS-style arguments, which go to the main routine in the order given; so
// `dskward --disk d.img A:I C:S` behaves like `DSKWARD.COM A:I C:S` on that disk.
#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "linux/attached_disks.h"
#include "linux/driver_dump.h"
#include "linux/edit_driver_file.h"
#include "linux/notice_lines.h"
#include "linux/save_command.h"
#include "linux/survey_listing.h"
#include "screen/host/disk_images.h"
#include "screen/host/output_status.h"
#include "screen/host/shown_name.h"
#include "table/command_line.h"
#include "table/dskward_main.h"
#include "table/exit_status.h"

namespace {
const char helpText[] =
    "Usage: dskward [--disk IMAGE[,HEADS,SECTORS]]... [--save FILE] [ARGUMENTS]\n"
    "       dskward [--disk IMAGE[,HEADS,SECTORS]]... --list [--json] [D:M]...\n"
    "       dskward [--disk IMAGE[,HEADS,SECTORS]]... --edit FILE\n"
    "       dskward --dump FILE [--json]\n"
    "       dskward --table TABLE.json --save FILE\n"
    "Prepares driver files of the dskward disk protector from disk images.\n"
    "\n"
    "  --disk IMAGE[,HEADS,SECTORS]\n"
    "        a disk image or block device, read-only, as the next BIOS hard disk (80h, 81h, ...);\n"
    "        without HEADS,SECTORS the geometry its partition table was written for, or the\n"
    "        one BIOSes translate its size to; a line names each disk's geometry and where it\n"
    "        came from.\n"
    "        A name that holds commas is taken whole when no geometry ends it; when both IMAGE\n"
    "        and IMAGE,HEADS,SECTORS exist, the argument is refused as ambiguous\n"
    "  --save FILE\n"
    "        with drive arguments and at least one --disk: write the driver file there (DOS\n"
    "        would install it into memory)\n"
    "  --table TABLE.json\n"
    "        with --save FILE: write the driver file of the table in TABLE.json, a document\n"
    "        that --dump --json or --list --json wrote (its rows' keys and modes), checked as\n"
    "        --dump checks a driver file\n"
    "  --list\n"
    "        survey the disks and print the table the editor opens with, the drive arguments\n"
    "        applied when given, and what --save writes from it; writes nothing. Notices and\n"
    "        the arguments' lines go to standard error\n"
    "  --edit FILE\n"
    "        open the editor on the table of driver file FILE (rows at the disks' structures\n"
    "        get their kinds and letters back); F2 offers FILE's name\n"
    "  --dump FILE\n"
    "        check a driver file and list its table; takes no other arguments\n"
    "  --json\n"
    "        with --list or --dump: the same as one JSON document (dskward(1) names its fields)\n"
    "  -h, --help\n"
    "        this text; goes alone\n"
    "  -V, --version\n"
    "        the version; goes alone\n"
    "  --\n"
    "        every word after it is an argument, not an option\n"
    "\n"
    "ARGUMENTS are those of DSKWARD.COM: none opens the editor, /? (or -?) shows its usage text,\n"
    "/L (or -L) lists the protectors resident (the emulated PC has none), and drive arguments\n"
    "D:M build the driver at once.\n"
    "\n"
    "A drive argument D:M is a drive letter D, any one character, and a mode letter M. It sets M\n"
    "on drive D and on every drive DOS letters after it; of two arguments that reach one drive\n"
    "the later one wins. A: and B: are the floppy drives (and reach every hard disk's drive too).\n"
    "The rows of the disks' structures (MBR, BOOT, EXTND) stay System. A partition DOS gives no\n"
    "letter takes the strictest mode of all the arguments (Hidden, then Ignore, System, Read,\n"
    "Write), a disk's area beyond cylinder 1023 the strictest of its partitions', and the\n"
    "structures there share the area's mode (Write unless a partition there asks for more). An\n"
    "argument that changes nothing gets one line saying why; the others apply all the same.\n"
    "The modes:\n"
    "  W  Write   no limits\n"
    "  R  Read    read only: a write or format fails as on a write-protected disk\n"
    "  S  System  as Read, but a write or format first brings a red warning that waits for ESC\n"
    "  H  Hidden  neither read nor written\n"
    "  I  Ignore  a write or format is answered with success and never reaches the disk\n"
    "Example: dskward --disk d.img --save zonlok.com A:I C:S E:H G:W\n"
    "  the data areas of A: and B: ignore writes without a warning, C: and D: are System,\n"
    "  E: and F: hidden, G: and the drives after it open.\n"
    "\n"
    "Disks are only read. A driver file is written only where a regular file or nothing stands,\n"
    "never onto a disk given with --disk (by any name or link, nor onto the file behind a loop\n"
    "device), and it replaces the old file whole or not at all, keeping its mode. One saved\n"
    "into a file system on a disk given with --disk (mounted from its image) changes that disk,\n"
    "and a line says so. Files read must be regular files or block devices.\n"
    "\n"
    "Exit status: 0 done, 1 failed (a disk image, a driver file that cannot be written, a file\n"
    "that is not a driver file or a table, standard output that cannot be written; for /L, no\n"
    "protector resident), 2 options misused (or a file for --dump, --edit or --table that cannot\n"
    "be read), 3 the driver file written (with --list, the table listed) but a drive argument\n"
    "changed nothing at all, 10 after DSKWARD.COM's banner (the editor, also with --edit, and /?).\n";

// What readOptions and chooseCommand return when the program goes on.
enum { optionsRead = -1 };

enum : int { optionDisk = 256, optionSave, optionDump, optionList, optionEdit, optionJson, optionTable };
const option longOptions[] = {
    {"disk", required_argument, nullptr, optionDisk},
    {"save", required_argument, nullptr, optionSave},
    {"table", required_argument, nullptr, optionTable},
    {"list", no_argument, nullptr, optionList},
    {"edit", required_argument, nullptr, optionEdit},
    {"dump", required_argument, nullptr, optionDump},
    {"json", no_argument, nullptr, optionJson},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};
// Words that are not options come back in order (code 1); a missing value comes back as ':'.
const char shortOptions[] = "-:hV";

struct HostOptions {
    std::vector<const char*> disks;
    const char* saveFile = nullptr;
    const char* dumpFile = nullptr;
    const char* editFile = nullptr;
    const char* tableFile = nullptr;
    bool list = false;
    bool json = false;
    bool help = false;
    bool version = false;
    int given = 0;                 // options given, each --disk counted
    std::vector<char*> dosWords;   // the main routine's arguments, its own name first
};

// What the options ask for: DSKWARD.COM's ways (the editor, the usage text, /L, a driver file
// from drive arguments), or one of the Linux build's own.
enum HostCommand { commandDos, commandDump, commandList, commandEdit, commandTable };

int misuse(const std::string& text)
{
    std::fprintf(stderr, "dskward: %s (dskward --help lists the options)\n", text.c_str());
    return statusMisused;
}

std::string optionName(int code)
{
    for (const option& o : longOptions)
        if (o.name && o.val == code)
            return std::string("--") + o.name;
    return "the option";
}

// The long options that a word ("--dis", "--d=x") may stand for.
int optionsMatching(const std::string& word)
{
    std::string name = word.substr(2, word.find('=') == std::string::npos ? std::string::npos : word.find('=') - 2);
    int matches = 0;
    for (const option& o : longOptions)
        if (o.name && std::strncmp(o.name, name.c_str(), name.size()) == 0)
            matches++;
    return matches;
}

int refuseOptionWord(int argc, char** argv)
{
    if (optopt == 'h' || optopt == 'V' || optopt >= optionDisk)
        return misuse(optionName(optopt) + " takes no value");
    if (optopt != 0)
        return misuse("unknown option " + quotedName(std::string("-") + (char)optopt));
    std::string word = optind > 0 && optind <= argc ? argv[optind - 1] : "";
    std::string name = word.substr(0, word.find('='));
    if (word.rfind("--", 0) == 0 && optionsMatching(word) > 1)
        return misuse("option " + quotedName(name) + " is ambiguous");
    return misuse("unknown option " + quotedName(name));
}

// An option that takes no value, set once: optionsRead, or the status of its second time.
int setOnce(bool& flag, int code)
{
    if (flag)
        return misuse(optionName(code) + " is given twice");
    flag = true;
    return optionsRead;
}

// optionsRead when every word was read; otherwise the status of a misused option.
int readOptions(int argc, char** argv, HostOptions& options)
{
    opterr = 0;
    optind = 1;
    options.dosWords.push_back(argv[0]);
    for (;;) {
        // DOS's own words -? (like /?) and -L (like /L) are arguments of the main routine, not options.
        if (optind < argc && argv[optind][0] == '-' &&
            (argv[optind][1] == '?' || ((argv[optind][1] | 0x20) == 'l' && argv[optind][2] == 0))) {
            options.dosWords.push_back(argv[optind++]);
            continue;
        }
        optopt = 0;
        int code = getopt_long(argc, argv, shortOptions, longOptions, nullptr);
        if (code == -1)
            break;
        options.given += code != 1;
        int status = optionsRead;
        switch (code) {
        case 1:
            options.dosWords.push_back(optarg);
            break;
        case 'h':
            status = setOnce(options.help, code);
            break;
        case 'V':
            status = setOnce(options.version, code);
            break;
        case optionDisk:
            if (!*optarg)
                return misuse("--disk needs IMAGE[,HEADS,SECTORS]");
            options.disks.push_back(optarg);
            break;
        case optionList:
            status = setOnce(options.list, code);
            break;
        case optionJson:
            status = setOnce(options.json, code);
            break;
        case optionSave:
        case optionDump:
        case optionEdit:
        case optionTable: {
            const char*& file = code == optionSave   ? options.saveFile
                              : code == optionDump   ? options.dumpFile
                              : code == optionTable  ? options.tableFile
                                                     : options.editFile;
            if (!*optarg)
                return misuse(optionName(code) + " needs a FILE");
            if (file)
                return misuse(optionName(code) + " is given twice (" + quotedName(file) + " and " + quotedName(optarg) + ")");
            file = optarg;
            break;
        }
        case ':':
            return misuse(optionName(optopt) + (optopt == optionDisk ? " needs IMAGE[,HEADS,SECTORS]" : " needs a FILE"));
        default:
            return refuseOptionWord(argc, argv);
        }
        if (status != optionsRead)
            return status;
    }
    // Everything after "--" is an argument.
    for (; optind < argc; optind++)
        options.dosWords.push_back(argv[optind]);
    return optionsRead;
}

// --help and --version answer alone: optionsRead when neither is given; else the status of the
// text printed, or of the misuse when anything else was given with it.
int answerHelpOrVersion(const HostOptions& options)
{
    if (!options.help && !options.version)
        return optionsRead;
    const char* name = options.help ? "--help" : "--version";
    if (options.given > 1 || options.dosWords.size() > 1)
        return misuse(std::string(name) + " goes alone, without other options or arguments");
    if (options.help)
        std::fputs(helpText, stdout);
    else
        std::printf("dskward %s\n", DSKWARD_VERSION);
    return finishStandardOutput() ? statusDone : statusFailed;
}

// The command the options ask for, when they go together: optionsRead with it, or the status of
// the misuse.
int chooseCommand(HostOptions& options, HostCommand& command)
{
    int commands = (options.dumpFile != nullptr) + options.list + (options.editFile != nullptr);
    if (commands > 1)
        return misuse("--list, --edit and --dump each go alone");
    bool words = options.dosWords.size() > 1;
    if (options.tableFile) {
        if (commands || !options.disks.empty() || words)
            return misuse("--table FILE goes with --save FILE alone, without --disk, --list, --edit, --dump or arguments");
        if (!options.saveFile)
            return misuse("--table FILE needs --save FILE, the driver file to write");
        command = commandTable;
    } else if (options.dumpFile) {
        if (!options.disks.empty() || options.saveFile)
            return misuse("--dump FILE goes alone, without --disk or --save");
        if (words)
            return misuse("--dump FILE takes no other arguments, not " + quotedName(options.dosWords[1]));
        command = commandDump;
    } else if (options.list) {
        if (options.saveFile)
            return misuse("--list writes nothing; without it, --save FILE writes what it lists");
        if (words && chooseRunWay((int)options.dosWords.size(), options.dosWords.data()) != runWayInstall)
            return misuse("--list takes drive arguments such as C:S, not " + quotedName(options.dosWords[1]));
        command = commandList;
    } else if (options.editFile) {
        if (options.saveFile)
            return misuse("--edit FILE saves from the editor (F2), not with --save");
        if (words)
            return misuse("--edit FILE takes no other arguments, not " + quotedName(options.dosWords[1]));
        command = commandEdit;
    } else {
        command = commandDos;
    }
    if (options.json && command != commandDump && command != commandList)
        return misuse("--json goes with --list or --dump");
    return optionsRead;
}

// DSKWARD.COM's ways on this platform: decided before the survey, installation can only mean a
// driver file. optionsRead when the words and --save go together.
int checkDosWay(const HostOptions& options, RunWay way)
{
    if (way == runWayInstall && !options.saveFile)
        return misuse("installing the filter into memory needs DOS; give --save FILE to write the driver file instead");
    if (way != runWayInstall && options.saveFile)
        return misuse("--save FILE goes with drive arguments such as C:S");
    // Without a disk the table holds only the floppy rows, and its last mode would reach over every
    // hard disk of the machine that runs the driver: no sound driver file comes of that.
    if (way == runWayInstall && options.disks.empty())
        return misuse("--save without --disk: there is no disk to survey; name the disk image with --disk IMAGE");
    return optionsRead;
}

int attachDisks(const HostOptions& options)
{
    for (const char* disk : options.disks) {
        char error[512];
        int attached = attachDiskImage(disk, error, sizeof error);
        if (attached == imageRefused) {
            std::fprintf(stderr, "dskward: %s\n", error);
            return 0;
        }
        if (attached == imageAttachedBefore)
            sayNotice(std::string("dskward: ") + error);
    }
    return 1;
}
}  // namespace

int main(int argc, char** argv)
{
    HostOptions options;
    int status = readOptions(argc, argv, options);
    if (status != optionsRead || (status = answerHelpOrVersion(options)) != optionsRead)
        return status;
    HostCommand command;
    if ((status = chooseCommand(options, command)) != optionsRead)
        return status;
    if (command == commandDump)
        return dumpDriverFile(options.dumpFile, options.json);
    if (command == commandTable)
        return saveDriverFileFromTable(options.tableFile, options.saveFile);

    int count = (int)options.dosWords.size();
    options.dosWords.push_back(nullptr);
    char** words = options.dosWords.data();
    RunWay way = chooseRunWay(count, words);
    if (command == commandDos && (status = checkDosWay(options, way)) != optionsRead)
        return status;

    if (!attachDisks(options))
        return statusFailed;
    switch (command) {
    case commandList:
        return listSurveyedTable(count, words, options.json);
    case commandEdit:
        return editDriverFile(options.editFile);
    default:
        if (way == runWayEditor || way == runWayInstall)
            sayAttachedDisks();
        if (way == runWayInstall)
            return saveDriverFileFromArguments(options.saveFile, count, words);
        return runDskward(count, words);
    }
}
