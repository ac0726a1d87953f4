#include "screen/host/whole_file_write.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "screen/host/ending_signals.h"

namespace {
enum { temporaryAttempts = 100 };

// 1 when all length bytes went to the file (at offset, or at its position when offset is -1);
// done counts those that did.
int writeAll(int fd, const char* data, size_t length, off_t offset, size_t& done, int& error)
{
    done = 0;
    while (done < length) {
        ssize_t n = offset < 0 ? ::write(fd, data + done, length - done)
                               : ::pwrite(fd, data + done, length - done, offset + (off_t)done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return 0;
        }
        done += (size_t)n;
    }
    return 1;
}

int readAll(int fd, std::string& bytes, int& error)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pread(fd, &bytes[done], bytes.size() - done, (off_t)done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;   // shorter than it said: changed under us
            return 0;
        }
        done += (size_t)n;
    }
    return 1;
}

int synced(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

mode_t newFileMode()
{
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// ".dskward-" and six letters or digits, different on every call.
std::string temporaryName()
{
    static const char symbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned calls;
    uint8_t random[6];
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != (ssize_t)sizeof random) {
        timespec now;
        ::clock_gettime(CLOCK_REALTIME, &now);
        uint64_t mixed = (uint64_t)now.tv_nsec ^ (uint64_t)::getpid() << 16 ^ (uint64_t)++calls * 2654435761u;
        for (uint8_t& r : random) {
            r = (uint8_t)mixed;
            mixed = (mixed >> 8 | mixed << 56) ^ (uint64_t)now.tv_sec;
        }
    }
    std::string name = ".dskward-";
    for (uint8_t r : random)
        name += symbols[r % (sizeof symbols - 1)];
    return name;
}

// A rename the folder or the target refuses (a sticky folder, one the user may no longer write,
// a target that is a mount point or lies on another file system): the target may still be
// rewritten in place. Any other failure (the new file gone, say) fails the write.
int renameRefused(int error) { return error == EACCES || error == EPERM || error == EBUSY || error == EXDEV; }

// Removes what stands at the target when it is that file still.
int removeIfSame(const WriteTarget& target, const FileIdentity& file)
{
    struct stat st;
    return ::fstatat(target.folder(), target.name(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameIdentity(identityOf(st), file) && ::unlinkat(target.folder(), target.name(), 0) == 0;
}
}  // namespace

int WholeFileWrite::fail(const WriteProblem& problem)
{
    abandon();
    why_ = "cannot write: " + problem.why;
    brief_ = problem.brief;
    return 0;
}

int WholeFileWrite::fail(int error) { return fail(problemOfError(error)); }

int WholeFileWrite::begin(const char* name)
{
    abandon();
    why_.clear();
    brief_.clear();
    bytes_.clear();
    failed_ = 0;
    existed_ = 0;
    existing_ = FileIdentity();
    changed_ = FileIdentity();

    WriteProblem problem;
    if (!target_.find(name, problem))
        return fail(problem);
    struct stat st;
    if (!checkWriteTarget(target_, existed_, st, problem))
        return fail(problem);
    if (existed_) {
        existing_ = identityOf(st);
        mode_ = st.st_mode & 07777;
        owner_ = st.st_uid;
        group_ = st.st_gid;
    }

    int fd = -1;
    for (int attempt = 0; attempt < temporaryAttempts && fd < 0; attempt++) {
        std::string candidate = temporaryName();
        EndingSignalsHeld held;
        fd = ::openat(target_.folder(), candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                      0600);
        if (fd >= 0) {
            temporary_ = candidate;
            removeOnEndingSignal(target_.folder(), candidate.c_str());
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (fd < 0)
        return openInPlace();
    fd_ = fd;
    // Owner and group first: giving a file away clears its set-id bits, which the mode then restores.
    if (existed_ && (owner_ != ::geteuid() || group_ != ::getegid()) && ::fchown(fd, owner_, group_) != 0)
        ::fchown(fd, (uid_t)-1, group_);   // the group alone, where the user is one of its members
    if (::fchmod(fd, existed_ ? mode_ : newFileMode()) != 0)
        return fail(errno);
    return 1;
}

// The target itself (created when nothing stands there), checked again once open. Nothing is
// written to it before finish.
int WholeFileWrite::openInPlace()
{
    int fd;
    if (existed_) {
        fd = ::openat(target_.folder(), target_.name(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == EACCES) {
            int writeOnly = ::openat(target_.folder(), target_.name(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
            if (writeOnly >= 0) {
                ::close(writeOnly);
                return fail({"no new file can be made beside it, and it cannot be rewritten in place, for it "
                             "cannot be read to be put back if the write fails",
                             "Can't be kept whole."});
            }
            errno = EACCES;
        }
    } else {
        fd = ::openat(target_.folder(), target_.name(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    }
    if (fd < 0)
        return fail(errno);
    fd_ = fd;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return fail(errno);
    WriteProblem problem;
    if (!checkOpenWriteTarget(st, problem))
        return fail(problem);
    if (existed_ && !sameIdentity(identityOf(st), existing_))
        return fail({"the file changed while it was being opened", "It changed meanwhile."});
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!existed_)
        changed_ = identityOf(st);   // new, and removed again unless the write succeeds
    return 1;
}

int WholeFileWrite::write(const uint8_t* data, size_t length)
{
    if (fd_ < 0 || failed_)
        return 0;
    bytes_.append((const char*)data, length);
    if (temporary_.empty())
        return 1;   // in place, the bytes go in whole at finish
    FileSizeSignalIgnored sizeLimit;
    size_t done;
    if (!writeAll(fd_, (const char*)data, length, -1, done, error_)) {
        failed_ = 1;
        return 0;
    }
    return 1;
}

int WholeFileWrite::finish()
{
    if (fd_ < 0) {
        if (why_.empty())
            why_ = "cannot write: it was not opened";
        return 0;
    }
    if (failed_)
        return fail(error_);
    if (!temporary_.empty()) {
        struct stat st;
        if (::fstat(fd_, &st) != 0 || !synced(fd_))
            return fail(errno);
        int closed = ::close(fd_);
        fd_ = -1;
        if (closed != 0)
            return fail(errno);
        // What stands at the target is checked once more right before it is replaced.
        struct stat now;
        WriteProblem problem;
        if (!checkWriteTarget(target_, existed_, now, problem))
            return fail(problem);
        int error;
        {
            EndingSignalsHeld held;
            if (::renameat(target_.folder(), temporary_.c_str(), target_.folder(), target_.name()) == 0) {
                forgetOnEndingSignal(target_.folder(), temporary_.c_str());
                temporary_.clear();
                changed_ = identityOf(st);
                target_.close();
                return 1;
            }
            error = errno;
        }
        if (!renameRefused(error))
            return fail(error);
        dropTemporary();
        existing_ = existed_ ? identityOf(now) : FileIdentity();
        if (!openInPlace())
            return 0;
    }
    return replaceInPlace();
}

// Neither an ending signal nor the file size limit may stop this halfway: the file is whole
// again, old or new, before either can act.
int WholeFileWrite::replaceInPlace()
{
    EndingSignalsHeld held;
    FileSizeSignalIgnored sizeLimit;
    if (!existed_)
        return writeNewInPlace();
    struct stat st;
    if (::fstat(fd_, &st) != 0)
        return fail(errno);
    const size_t length = bytes_.size();
    const size_t oldSize = (size_t)st.st_size;
    // The bytes the new ones go over, to be put back if the write fails.
    std::string kept(oldSize < length ? oldSize : length, '\0');
    int error = 0;
    if (!readAll(fd_, kept, error))
        return fail(error);
    // Room for the longer file first: a full disk then refuses before anything is changed.
    if (oldSize < length && ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, (off_t)length) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS && errno != EINVAL)
        return fail(errno);
    size_t written = 0;
    int done = writeAll(fd_, bytes_.data(), length, 0, written, error);
    if (done && oldSize > length && ::ftruncate(fd_, (off_t)length) != 0) {
        done = 0;
        error = errno;
    }
    if (done && !synced(fd_)) {
        done = 0;
        error = errno;
    }
    if (done) {
        int closed = ::close(fd_);
        fd_ = -1;
        changed_ = identityOf(st);
        if (closed != 0)
            return fail(errno);
        target_.close();
        return 1;
    }
    size_t restoredBytes;
    int restoreError;
    int restored = writeAll(fd_, kept.data(), written < kept.size() ? written : kept.size(), 0, restoredBytes,
                            restoreError) &&
                   ::ftruncate(fd_, (off_t)oldSize) == 0 && synced(fd_);
    WriteProblem problem = problemOfError(error);
    if (!restored) {
        changed_ = identityOf(st);
        problem.why += "; its old contents could not all be put back";
    }
    return fail(problem);
}

// A file this write created in place: on failure, abandon removes it again.
int WholeFileWrite::writeNewInPlace()
{
    size_t written;
    int error = 0;
    if (!writeAll(fd_, bytes_.data(), bytes_.size(), 0, written, error))
        return fail(error);
    if (!synced(fd_))
        return fail(errno);
    int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0)
        return fail(errno);
    target_.close();
    return 1;
}

void WholeFileWrite::dropTemporary()
{
    if (temporary_.empty())
        return;
    EndingSignalsHeld held;
    ::unlinkat(target_.folder(), temporary_.c_str(), 0);
    forgetOnEndingSignal(target_.folder(), temporary_.c_str());
    temporary_.clear();
}

void WholeFileWrite::abandon()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        // A file that this write created in place holds a part of the bytes, or none.
        if (temporary_.empty() && !existed_ && changed_.known && removeIfSame(target_, changed_))
            changed_ = FileIdentity();
    }
    dropTemporary();
    target_.close();
}
