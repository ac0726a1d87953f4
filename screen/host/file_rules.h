// Which files the Linux build writes, and how: driver files only where a regular file stands or
// nothing stands, and never onto a disk it was given, whatever name or link leads there. (What it
// reads, and how, is screen/host/file_reading.h.)
#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

#include "screen/host/file_reading.h"

// Why a write was refused or failed: a sentence for the command line's one-line message, and a
// few words for the editor's dialog, which has room for briefRoom characters behind its own.
enum { briefRoom = 22 };
struct WriteProblem {
    std::string why;
    std::string brief;
};
// The problem an error number stands for.
WriteProblem problemOfError(int error);

// The folder part of a path with its slash, "" for a bare name: where a file beside it goes.
std::string directoryOf(const std::string& path);

// Where a write to a name lands, found once and then held: the folder that holds it, open, and
// its name in that folder. Symbolic links are followed to their end (a relative one from the
// folder of the link), a dangling one to the file it names (the write creates it). Everything
// the write does afterwards (the checks, the temporary file, the rename) is done relative to the
// held folder, so a folder on the path that is swapped or relinked meanwhile cannot send it
// elsewhere: what was checked is what is written.
class WriteTarget {
public:
    WriteTarget() = default;
    WriteTarget(const WriteTarget&) = delete;
    WriteTarget& operator=(const WriteTarget&) = delete;
    ~WriteTarget() { close(); }

    // 1 with the folder held, or 0 with the problem. Where the kernel reaches another file by
    // the name than its links name (a descriptor's link under /proc: a pipe, a deleted file), the
    // name is refused as that file.
    int find(const char* name, WriteProblem& problem);
    void close();

    int folder() const { return folder_; }
    const char* name() const { return name_.c_str(); }

private:
    int folder_ = -1;
    std::string name_;
};

// The rule for a write's target: nothing stands there, or a regular file that is none of the
// attached disks nor a file behind one. 1 when it may be written, with exists set and, for an
// existing file, its status in existing; 0 with the problem.
int checkWriteTarget(const WriteTarget& target, int& exists, struct stat& existing, WriteProblem& problem);

// The same rule for a file already open (st from fstat).
int checkOpenWriteTarget(const struct stat& st, WriteProblem& problem);
