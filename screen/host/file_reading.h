// Files as the Linux build tells them apart and reads them: by device and inode, by their kind,
// and opened for reading only when they are regular files or block devices, so that a FIFO, a
// terminal or a socket never blocks it or is disturbed by being opened.
#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// A file as the system tells files apart, whatever its names: device and inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    int known = 0;
};

inline FileIdentity identityOf(const struct stat& st) { return {st.st_dev, st.st_ino, 1}; }

inline int sameIdentity(const FileIdentity& a, const FileIdentity& b)
{
    return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

// "a directory", "a FIFO", "a character device", ... for a file's type bits; and the same in a
// few words for the editor's dialog ("It is a pipe."), null for a kind without a name.
const char* fileKindText(mode_t mode);
const char* fileKindBrief(mode_t mode);

// A descriptor open for reading; or readNotOpened with why when the file cannot be opened ("No
// such file or directory"), readRefused when it is of another type ("Is a directory", "it is a
// FIFO, not a regular file or block device"). The type is checked before the file is opened and
// again on the open file.
enum { readNotOpened = -1, readRefused = -2 };
int openForReading(const char* path, std::string& why);

// The file's first bytes, up to limit, opened by openForReading: 1 with them in bytes (fewer
// than limit when the file ends before), 0 with why it cannot be read.
int readFileStart(const char* path, size_t limit, std::string& bytes, std::string& why);
