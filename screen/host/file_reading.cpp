#include "screen/host/file_reading.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {
// The kinds of file, as the messages name them and in a few words for the dialog.
struct FileKind {
    mode_t type;
    const char* text;
    const char* brief;
};
const FileKind fileKinds[] = {
    {S_IFREG, "a regular file", "It is a file."},
    {S_IFDIR, "a directory", "It is a folder."},
    {S_IFBLK, "a block device", "It is a device."},
    {S_IFCHR, "a character device", "It is a device."},
    {S_IFIFO, "a FIFO (a pipe)", "It is a pipe."},
    {S_IFSOCK, "a socket", "It is a socket."},
    {S_IFLNK, "a symbolic link", "It is a link."},
};

const FileKind* kindOf(mode_t mode)
{
    for (const FileKind& kind : fileKinds)
        if ((mode & S_IFMT) == kind.type)
            return &kind;
    return nullptr;
}

}  // namespace

const char* fileKindText(mode_t mode)
{
    const FileKind* kind = kindOf(mode);
    return kind ? kind->text : "not a file";
}

const char* fileKindBrief(mode_t mode)
{
    const FileKind* kind = kindOf(mode);
    return kind ? kind->brief : nullptr;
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
    if (::fstat(fd, &now) != 0 || !sameIdentity(identityOf(before), identityOf(now)) || (now.st_mode & S_IFMT) != (before.st_mode & S_IFMT)) {
        ::close(fd);
        why = "it changed while it was being opened";
        return readRefused;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int readFileStart(const char* path, size_t limit, std::string& bytes, std::string& why)
{
    int fd = openForReading(path, why);
    if (fd < 0)
        return 0;
    bytes.assign(limit, '\0');
    size_t got = 0;
    int error = 0;
    while (got < limit) {
        ssize_t n = ::read(fd, &bytes[got], limit - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    ::close(fd);
    bytes.resize(got);
    if (error)
        why = std::strerror(error);
    return !error;
}
