// The exit statuses of dskward, on DOS (ERRORLEVEL) and on Linux, and what each means. The manual
// page and the README give the same table.
#pragma once

#include <stdint.h>

enum ExitStatus : uint8_t {
    statusDone = 0,             // installed, written, listed
    statusFailed = 1,           // Linux: a disk image, a driver file or standard output failed
    statusNoneResident = 1,     // /L: no protector resident
    statusMisused = 2,          // Linux: options misused, or a file to read that cannot be read
    statusArgumentUnused = 3,   // done, but a drive argument changed nothing
    statusBanner = 10,          // after the banner: the editor, the usage text
    statusNotWritten = 255,     // the program's own text (the banner, /L's list) could not be written
};
