// Which files the Linux build opens, and how. It reads disk images and driver files: regular files
// and block devices only, so that a FIFO, a terminal or a socket never blocks it or is disturbed by
// being opened. It writes driver files: only where a regular file stands or nothing stands, and
// never onto a disk it was given, whatever name or link leads there.
#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// "a directory", "a FIFO", "a character device", ... for a file's type bits.
const char* fileKindText(mode_t mode);

// A descriptor open for reading; or readNotOpened with why when the file cannot be opened ("No
// such file or directory"), readRefused when it is of another type ("Is a directory", "it is a
// FIFO, not a regular file or block device"). The type is checked before the file is opened and
// again on the open file.
enum { readNotOpened = -1, readRefused = -2 };
int openForReading(const char* path, std::string& why);

// Where a write to name lands: symbolic links are followed to their end, a dangling one to the
// file it names (the write creates it). 1 with that path, or 0 with why.
int resolveWriteTarget(const char* name, std::string& target, std::string& why);

// The folder part of a path with its slash, "" for a bare name: where a file beside it goes.
std::string directoryOf(const std::string& path);

// The rule for a write's target (a path resolveWriteTarget gave): nothing stands there, or a
// regular file that is none of the attached disks. 1 when it may be written, with exists set and,
// for an existing file, its status in existing; 0 with why.
int checkWriteTarget(const std::string& target, int& exists, struct stat& existing, std::string& why);

// The same rule for a file already open (st from fstat).
int checkOpenWriteTarget(const struct stat& st, std::string& why);
