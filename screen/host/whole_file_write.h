// Every file the Linux build writes (the driver file of --save, the editor's saves) is written
// whole through here, under the rule of file_rules.h.
//
// The bytes go into a new file beside the target (".dskward-XXXXXX" in the same directory, so a
// long name still fits), which takes an existing file's mode (and its owner and group where the
// user may give them) and is then renamed over the target: the target holds either what it held
// before or all of the new bytes. A symbolic link is written through to its target and stays.
// Where no new file can be made in the directory, or the rename is refused (a directory the user
// may not write, a sticky one), the target itself is truncated and written in place.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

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

class WholeFileWrite {
public:
    WholeFileWrite() = default;
    WholeFileWrite(const WholeFileWrite&) = delete;
    WholeFileWrite& operator=(const WholeFileWrite&) = delete;
    ~WholeFileWrite() { abandon(); }

    // Checks the target and opens the write. 1, or 0 with why(): nothing was changed.
    int begin(const char* name);
    // 1 when every byte was taken; after a failure the write only fails at finish.
    int write(const uint8_t* data, size_t length);
    // Makes the bytes the target's content. 1, or 0 with why().
    int finish();
    // Drops an unfinished write; a target written in place keeps what was written so far.
    void abandon();

    const std::string& why() const { return why_; }
    // The file the write landed on, links followed.
    const std::string& target() const { return target_; }
    // The file the target holds now when this write made or changed it (a finished write, or
    // one in place that failed halfway); unknown when the target is as it was before.
    FileIdentity changedFile() const { return changed_; }

private:
    int fail(const std::string& reason);
    int openInPlace();

    std::string target_;
    std::string temporary_;   // empty when writing in place
    std::string why_;
    std::string bytes_;       // what was written, for a rename that falls back to in place
    int fd_ = -1;
    int failed_ = 0;
    int error_ = 0;           // errno of the failed write
    int existed_ = 0;
    FileIdentity existing_;   // the file that stood there when it was checked
    mode_t mode_ = 0;
    uid_t owner_ = 0;
    gid_t group_ = 0;
    FileIdentity changed_;
};
