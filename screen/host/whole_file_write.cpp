#include "screen/host/whole_file_write.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "screen/host/file_rules.h"

namespace {
int writeAll(int fd, const uint8_t* data, size_t length, int& error)
{
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return 0;
        }
        data += n;
        length -= (size_t)n;
    }
    return 1;
}

mode_t newFileMode()
{
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
}  // namespace

int WholeFileWrite::fail(const std::string& reason)
{
    abandon();
    why_ = "cannot write: " + reason;
    return 0;
}

int WholeFileWrite::begin(const char* name)
{
    abandon();
    target_.clear();
    why_.clear();
    bytes_.clear();
    failed_ = 0;
    existed_ = 0;
    existing_ = FileIdentity();
    changed_ = FileIdentity();

    std::string reason;
    if (!resolveWriteTarget(name, target_, reason))
        return fail(reason);
    struct stat st;
    if (!checkWriteTarget(target_, existed_, st, reason))
        return fail(reason);
    if (existed_) {
        existing_ = identityOf(st);
        mode_ = st.st_mode & 07777;
        owner_ = st.st_uid;
        group_ = st.st_gid;
    }

    std::string pattern = directoryOf(target_) + ".dskward-XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back(0);
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return openInPlace();
    temporary_ = temporary.data();
    fd_ = fd;
    // Owner and group first: giving a file away clears its set-id bits, which the mode then restores.
    if (existed_ && (owner_ != ::geteuid() || group_ != ::getegid()) && ::fchown(fd, owner_, group_) != 0)
        ::fchown(fd, (uid_t)-1, group_);   // the group alone, where the user is one of its members
    if (::fchmod(fd, existed_ ? mode_ : newFileMode()) != 0)
        return fail(std::strerror(errno));
    return 1;
}

// The target itself, truncated (or created when nothing stands there), checked again once open.
int WholeFileWrite::openInPlace()
{
    int fd;
    if (existed_)
        fd = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    else
        fd = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(std::strerror(errno));
    fd_ = fd;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return fail(std::strerror(errno));
    std::string reason;
    if (!checkOpenWriteTarget(st, reason))
        return fail(reason);
    if (existed_ && !sameIdentity(identityOf(st), existing_))
        return fail("the file changed while it was being opened");
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (existed_ && ::ftruncate(fd, 0) != 0)
        return fail(std::strerror(errno));
    changed_ = identityOf(st);
    return 1;
}

int WholeFileWrite::write(const uint8_t* data, size_t length)
{
    if (fd_ < 0 || failed_)
        return 0;
    bytes_.append((const char*)data, length);
    if (!writeAll(fd_, data, length, error_)) {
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
        return fail(std::strerror(error_));
    if (!temporary_.empty()) {
        struct stat st;
        if (::fstat(fd_, &st) != 0 || (::fsync(fd_) != 0 && errno != EINVAL))
            return fail(std::strerror(errno));
        int closed = ::close(fd_);
        fd_ = -1;
        if (closed != 0)
            return fail(std::strerror(errno));
        // What stands at the target is checked once more right before it is replaced.
        struct stat now;
        std::string reason;
        if (!checkWriteTarget(target_, existed_, now, reason))
            return fail(reason);
        if (::rename(temporary_.c_str(), target_.c_str()) == 0) {
            temporary_.clear();
            changed_ = identityOf(st);
            return 1;
        }
        ::unlink(temporary_.c_str());
        temporary_.clear();
        existing_ = existed_ ? identityOf(now) : FileIdentity();
        if (!openInPlace())
            return 0;
        if (!writeAll(fd_, (const uint8_t*)bytes_.data(), bytes_.size(), error_))
            return fail(std::strerror(error_));
    }
    int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0)
        return fail(std::strerror(errno));
    return 1;
}

void WholeFileWrite::abandon()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}
