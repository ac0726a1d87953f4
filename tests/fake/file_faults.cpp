#include "tests/fake/file_faults.h"

#include "screen/bios_dos.h"

FileFaults fileFaults;

// The linker's --wrap works on symbol names, so these carry the mangled names of
// fileOpenWrite(const char*), fileWrite(int, const uint8_t*, uint16_t) and fileClose(int).
extern "C" {
int __real__Z13fileOpenWritePKc(const char* name);
uint16_t __real__Z9fileWriteiPKht(int handle, const uint8_t* data, uint16_t length);
int __real__Z9fileClosei(int handle);

int __wrap__Z13fileOpenWritePKc(const char* name)
{
    if (fileFaults.failOpen)
        return -1;
    return __real__Z13fileOpenWritePKc(name);
}

uint16_t __wrap__Z9fileWriteiPKht(int handle, const uint8_t* data, uint16_t length)
{
    fileFaults.writes++;
    if (fileFaults.writeRoom >= 0 && length > fileFaults.writeRoom)
        length = (uint16_t)fileFaults.writeRoom;
    uint16_t written = length ? __real__Z9fileWriteiPKht(handle, data, length) : 0;
    if (fileFaults.writeRoom >= 0)
        fileFaults.writeRoom -= written;
    return written;
}

int __wrap__Z9fileClosei(int handle)
{
    fileFaults.closes++;
    int closed = __real__Z9fileClosei(handle);
    return fileFaults.failClose ? 0 : closed;
}
}
