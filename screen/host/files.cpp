// Files on a Linux host, through POSIX calls. Create-new fails with "exists" exactly when a file of
// that name exists (O_EXCL).
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "screen/bios_dos.h"

CreateResult dosCreateNewFile(const char* name)
{
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        return errno == EEXIST ? createExists : createFailed;
    close(fd);
    return createDone;
}

int fileOpenWrite(const char* name)
{
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    return fd < 0 ? -1 : fd;
}

uint16_t fileWrite(int handle, const uint8_t* data, uint16_t length)
{
    uint16_t done = 0;
    while (done < length) {
        ssize_t n = write(handle, data + done, length - done);
        if (n <= 0)
            break;
        done = (uint16_t)(done + n);
    }
    return done;
}

int fileClose(int handle) { return close(handle) == 0; }

int fileRemove(const char* name) { return unlink(name) == 0; }
