#include "screen/host/file_rules.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "screen/host/disk_images.h"

namespace {
// As many links as the kernel itself follows before it gives up with ELOOP.
enum { linkLimit = 40 };

int sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }
}  // namespace

std::string directoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

const char* fileKindText(mode_t mode)
{
    if (S_ISREG(mode))
        return "a regular file";
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISLNK(mode))
        return "a symbolic link";
    return "not a file";
}

int openForReading(const char* path, std::string& why)
{
    struct stat before;
    if (::stat(path, &before) != 0) {
        why = std::strerror(errno);
        return readNotOpened;
    }
    if (S_ISDIR(before.st_mode)) {
        why = std::strerror(EISDIR);
        return readRefused;
    }
    if (!S_ISREG(before.st_mode) && !S_ISBLK(before.st_mode)) {
        why = std::string("it is ") + fileKindText(before.st_mode) + ", not a regular file or block device";
        return readRefused;
    }
    // Non-blocking, so that a file swapped for a FIFO after the test cannot hold the open.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return readNotOpened;
    }
    struct stat now;
    if (::fstat(fd, &now) != 0 || !sameFile(before, now) || (now.st_mode & S_IFMT) != (before.st_mode & S_IFMT)) {
        ::close(fd);
        why = "it changed while it was being opened";
        return readRefused;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int resolveWriteTarget(const char* name, std::string& target, std::string& why)
{
    target = name;
    for (int links = 0;; links++) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno == ENOENT)
                return 1;   // nothing there yet: the write creates it
            why = std::strerror(errno);
            return 0;
        }
        if (!S_ISLNK(st.st_mode))
            return 1;
        if (links == linkLimit) {
            why = std::strerror(ELOOP);
            return 0;
        }
        std::vector<char> link((size_t)(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length < 0 || (size_t)length >= link.size()) {
            why = length < 0 ? std::strerror(errno) : "its symbolic link changed while it was being read";
            return 0;
        }
        std::string next(link.data(), (size_t)length);
        target = next[0] == '/' ? next : directoryOf(target) + next;
    }
}

int checkOpenWriteTarget(const struct stat& st, std::string& why)
{
    if (!S_ISREG(st.st_mode)) {
        why = std::string("it is ") + fileKindText(st.st_mode) + "; a driver file is written only as a regular file";
        return 0;
    }
    if (const char* disk = attachedDiskPath(st.st_dev, st.st_ino)) {
        why = std::string("it is the disk image '") + disk + "' given to --disk; disks are never written";
        return 0;
    }
    return 1;
}

int checkWriteTarget(const std::string& target, int& exists, struct stat& existing, std::string& why)
{
    exists = 0;
    if (::lstat(target.c_str(), &existing) != 0) {
        if (errno == ENOENT)
            return 1;
        why = std::strerror(errno);
        return 0;
    }
    exists = 1;
    return checkOpenWriteTarget(existing, why);
}
