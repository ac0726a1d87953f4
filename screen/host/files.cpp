// Files on a Linux host, through POSIX calls. Create-new fails with "exists" exactly when a file of
// that name exists (O_EXCL). A file opened for writing is a WholeFileWrite: it lands only where the
// write rule allows (never on a device, a FIFO or an attached disk) and replaces the target whole
// when it is closed, so a failed write leaves the target as it was.
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "screen/bios_dos.h"
#include "screen/host/file_rules.h"
#include "screen/host/whole_file_write.h"

namespace {
std::map<int, std::unique_ptr<WholeFileWrite>> openWrites;
int nextHandle = 1;

// The one file that removing may take away: the empty file create-new just made, or what the last
// write left at its target. A target that a failed write left as it was is the user's file and is
// never removed.
FileIdentity removable;

// Why the last open for writing failed, for the editor's dialog.
std::string openProblem;

int isRemovable(const struct stat& st) { return S_ISREG(st.st_mode) && sameIdentity(identityOf(st), removable); }
}  // namespace

CreateResult dosCreateNewFile(const char* name)
{
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? createExists : createFailed;
    struct stat st;
    removable = fstat(fd, &st) == 0 ? identityOf(st) : FileIdentity();
    close(fd);
    return createDone;
}

int fileOpenWrite(const char* name)
{
    std::unique_ptr<WholeFileWrite> write(new WholeFileWrite);
    openProblem.clear();
    if (!write->begin(name)) {
        openProblem = write->brief();
        return -1;
    }
    if (!sameIdentity(write->existingFile(), removable))
        removable = FileIdentity();
    int handle = nextHandle++;
    openWrites[handle] = std::move(write);
    return handle;
}

uint16_t fileWrite(int handle, const uint8_t* data, uint16_t length)
{
    auto found = openWrites.find(handle);
    if (found == openWrites.end() || !found->second->write(data, length))
        return 0;
    return length;
}

int fileClose(int handle)
{
    auto found = openWrites.find(handle);
    if (found == openWrites.end())
        return 0;
    int done = found->second->finish();
    FileIdentity changed = found->second->changedFile();
    if (changed.known)
        removable = changed;
    openWrites.erase(found);
    return done;
}

const char* fileOpenWriteProblem() { return openProblem.empty() ? nullptr : openProblem.c_str(); }

// The name is found as a write finds it, and its folder held, so that what was checked is removed.
int fileRemove(const char* name)
{
    WriteTarget target;
    WriteProblem problem;
    struct stat st;
    if (!target.find(name, problem) || fstatat(target.folder(), target.name(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !isRemovable(st))
        return 0;
    removable = FileIdentity();
    return unlinkat(target.folder(), target.name(), 0) == 0;
}
