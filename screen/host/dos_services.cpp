// DOS services on a Linux host: standard output is the process's, the exit status is the
// process's, and there is no DOS drive table or buffer, so no drive can be disabled.
#include <cstdlib>
#include <unistd.h>

#include "screen/bios_dos.h"
#include "screen/host/terminal.h"

uint16_t dosWriteStdout(const char* text, uint16_t length)
{
    // Text for standard output belongs below the shell prompt, not on the editor's full screen.
    hostTerminalStop();
    uint16_t done = 0;
    while (done < length) {
        ssize_t n = write(STDOUT_FILENO, text + done, length - done);
        if (n <= 0)
            break;
        done = (uint16_t)(done + n);
    }
    return done;
}

uint8_t standardOutputColumns() { return 0; }

void dosExit(uint8_t status) { std::exit(status); }

int dosDisableDrive(uint8_t) { return 0; }

int dosFlushBuffers() { return 0; }
