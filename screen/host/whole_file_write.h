// Every file the Linux build writes (the driver file of --save, the editor's saves) is written
// whole through here, under the rule of file_rules.h.
//
// The target's folder is found once and held (file_rules.h: WriteTarget). The bytes go into a new
// file in it (".dskward-XXXXXX", so a long name still fits), which takes an existing file's mode
// (and its owner and group where the user may give them) and is then renamed over the target:
// the target holds either what it held before or all of the new bytes. A symbolic link is written
// through to its target and stays. A signal that ends the program meanwhile removes the new file.
//
// Where no new file can be made in the folder, or the rename is refused (a folder the user may
// not write, a sticky one), the target itself is rewritten in place, and whole or not at all
// there too: the space is reserved first, and after a failed write the old bytes are put back
// and the old size restored. A file that may be written but not read cannot be restored, so it
// is not rewritten in place at all.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "screen/host/file_rules.h"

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
    // Drops an unfinished write: the target stays as it was.
    void abandon();

    const std::string& why() const { return why_; }
    // The same in a few words, for the editor's dialog (file_rules.h: briefRoom).
    const std::string& brief() const { return brief_; }
    // The file that stood at the target when begin checked it; unknown when none stood there.
    FileIdentity existingFile() const { return existing_; }
    // The file the target holds now when this write made or changed it (a finished write, or a
    // new file that a failed one could not remove, or an old one it could not restore); unknown
    // when the target is as it was before.
    FileIdentity changedFile() const { return changed_; }

private:
    int fail(const WriteProblem& problem);
    int fail(int error);
    int openInPlace();
    int replaceInPlace();
    int writeNewInPlace();
    void dropTemporary();

    WriteTarget target_;
    std::string temporary_;   // its name in the target's folder; empty when writing in place
    std::string why_, brief_;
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
