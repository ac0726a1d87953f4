// The signals that end the program from outside while it writes a file: SIGINT, SIGTERM and
// SIGHUP. A temporary file left by a write they cut short would stay in the user's folder, so
// each one is named here while it exists and removed by the handler, which then lets the signal
// take the course it had before (the terminal put back and the program ended, or the default end;
// an ignored signal stays ignored).
#pragma once

#include <signal.h>

// While one of these lives, the ending signals wait: a file's state changes (a temporary made and
// named here, renamed or removed and forgotten; a file rewritten in place) happen whole before a
// signal can act.
class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t kept_;   // the signal mask before
};

// The temporary file name (at most 31 characters) in the folder held open as folder is removed
// if an ending signal comes. Call both while the signals are held. 1, or 0 when too many are
// named already.
int removeOnEndingSignal(int folder, const char* name);
void forgetOnEndingSignal(int folder, const char* name);

// While one of these lives, a write over the file size limit (ulimit -f) fails with EFBIG
// instead of ending the program with SIGXFSZ, so that the write can be undone and reported.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored();
    ~FileSizeSignalIgnored();
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    int changed_ = 0;
    struct sigaction before_;
};
