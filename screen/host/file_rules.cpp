#include "screen/host/file_rules.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "screen/host/disk_images.h"
#include "screen/host/shown_name.h"

namespace {
// As many links as the kernel itself follows before it gives up with ELOOP.
enum { linkLimit = 40 };

// The few words for the dialog where the system's own text is too long for it or says it badly.
struct BriefText {
    int error;
    const char* text;
};
const BriefText briefTexts[] = {
    {EACCES, "Permission denied."},
    {EPERM, "Not permitted."},
    {EROFS, "Read-only file system."},
    {ENOENT, "No such folder."},
    {ENOTDIR, "Not a folder."},
    {EISDIR, "It is a folder."},
    {ELOOP, "Too many links."},
    {ENAMETOOLONG, "Name too long."},
    {ENOSPC, "Disk full."},
    {EDQUOT, "Disk quota exceeded."},
    {EFBIG, "File too large."},
    {EIO, "Input/output error."},
    {ETXTBSY, "Text file busy."},
    {EBUSY, "It is in use."},
};

// The last part of a path: the name within its folder. A path that ends in a slash names the
// folder itself.
std::string nameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.empty() ? "." : name;
}

// A folder held for the *at calls: O_PATH needs no read permission, as a path walk needs none.
int openFolder(int base, const std::string& folder)
{
    return ::openat(base, folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

int failWith(WriteProblem& problem, int error)
{
    problem = problemOfError(error);
    return 0;
}

int failWith(WriteProblem& problem, const std::string& why, const char* brief)
{
    problem = {why, brief};
    return 0;
}
}  // namespace

std::string directoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

WriteProblem problemOfError(int error)
{
    WriteProblem problem = {std::strerror(error), ""};
    for (const BriefText& brief : briefTexts)
        if (brief.error == error)
            problem.brief = brief.text;
    if (problem.brief.empty())
        problem.brief = problem.why.size() < briefRoom ? problem.why + "." : "Refused by the system.";
    return problem;
}

void WriteTarget::close()
{
    if (folder_ >= 0)
        ::close(folder_);
    folder_ = -1;
    name_.clear();
}

int WriteTarget::find(const char* given, WriteProblem& problem)
{
    close();
    // What the kernel itself reaches by the name, links followed, to compare with the walk below.
    struct stat reached;
    int reachedError = ::stat(given, &reached) == 0 ? 0 : errno;

    std::string name = given;
    int folder = openFolder(AT_FDCWD, directoryOf(name));
    if (folder < 0)
        return failWith(problem, errno);
    name = nameOf(name);
    int exists = 0;
    struct stat st;
    for (int links = 0;; links++) {
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                break;   // nothing there yet: the write creates it
            int error = errno;
            ::close(folder);
            return failWith(problem, error);
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = 1;
            break;
        }
        if (links == linkLimit) {
            ::close(folder);
            return failWith(problem, ELOOP);
        }
        std::vector<char> link(PATH_MAX + 1);
        ssize_t length = ::readlinkat(folder, name.c_str(), link.data(), link.size());
        if (length <= 0 || (size_t)length >= link.size()) {
            int error = length < 0 ? errno : ENOENT;
            ::close(folder);
            return failWith(problem, error);
        }
        std::string next(link.data(), (size_t)length);
        // A relative link starts from the folder that holds it.
        int opened = openFolder(next[0] == '/' ? AT_FDCWD : folder, directoryOf(next));
        int error = errno;
        ::close(folder);
        if (opened < 0)
            return failWith(problem, error);
        folder = opened;
        name = nameOf(next);
    }
    if (!reachedError && (!exists || !sameIdentity(identityOf(st), identityOf(reached)))) {
        ::close(folder);
        // A link of the kernel's own, as /dev/stdout is: its text names no file that a path
        // reaches ("pipe:[1234]", "/tmp/x (deleted)"), so the file it stands for is judged.
        if (!checkOpenWriteTarget(reached, problem))
            return 0;
        return failWith(problem, "its symbolic links do not lead to the file the name stands for",
                        "Link leads elsewhere.");
    }
    folder_ = folder;
    name_ = name;
    return 1;
}

int checkOpenWriteTarget(const struct stat& st, WriteProblem& problem)
{
    if (!S_ISREG(st.st_mode)) {
        const char* brief = fileKindBrief(st.st_mode);
        return failWith(problem,
                        std::string("it is ") + fileKindText(st.st_mode) + "; a driver file is written only as a regular file",
                        brief ? brief : "Not a regular file.");
    }
    int behind = 0;
    if (const char* disk = attachedDiskPath(st.st_dev, st.st_ino, &behind)) {
        if (behind)
            return failWith(problem,
                            "it is the file behind the disk " + quotedName(disk) +
                                " given to --disk; disks are never written",
                            "It is behind a --disk.");
        return failWith(problem, "it is the disk image " + quotedName(disk) + " given to --disk; disks are never written",
                        "It is a --disk image.");
    }
    return 1;
}

int checkWriteTarget(const WriteTarget& target, int& exists, struct stat& existing, WriteProblem& problem)
{
    exists = 0;
    if (target.folder() < 0)
        return failWith(problem, EBADF);
    if (::fstatat(target.folder(), target.name(), &existing, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return 1;
        return failWith(problem, errno);
    }
    exists = 1;
    return checkOpenWriteTarget(existing, problem);
}
