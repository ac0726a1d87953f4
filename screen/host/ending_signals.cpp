#include "screen/host/ending_signals.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {
const int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};
enum { endingCount = sizeof endingSignals / sizeof endingSignals[0], slotCount = 4, nameRoom = 32 };

// Read by the handler: only plain data, written while the signals are held.
struct Temporary {
    int folder;
    char name[nameRoom];
    volatile sig_atomic_t used;
};
Temporary temporaries[slotCount];
int named;

// The actions from before the handler, put back when no temporary is named any more, and by the
// handler itself before the signal goes on to them.
struct sigaction previous[endingCount];
int handled[endingCount];

void restorePrevious()
{
    for (int i = 0; i < endingCount; i++)
        if (handled[i]) {
            sigaction(endingSignals[i], &previous[i], nullptr);
            handled[i] = 0;
        }
}

void onEndingSignal(int number)
{
    int saved = errno;
    for (Temporary& temporary : temporaries)
        if (temporary.used) {
            unlinkat(temporary.folder, temporary.name, 0);
            temporary.used = 0;
        }
    named = 0;
    restorePrevious();
    // Blocked while this handler runs, the signal is taken up by the previous action as soon
    // as it returns.
    raise(number);
    errno = saved;
}

void installHandler()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : endingSignals)
        sigaddset(&action.sa_mask, signal);
    for (int i = 0; i < endingCount; i++) {
        sigaction(endingSignals[i], nullptr, &previous[i]);
        // An ignored signal (nohup's SIGHUP) ends nothing, so nothing needs removing.
        if (previous[i].sa_handler == SIG_IGN && !(previous[i].sa_flags & SA_SIGINFO))
            continue;
        sigaction(endingSignals[i], &action, nullptr);
        handled[i] = 1;
    }
}
}  // namespace

EndingSignalsHeld::EndingSignalsHeld()
{
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : endingSignals)
        sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &kept_);
}

EndingSignalsHeld::~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &kept_, nullptr); }

int removeOnEndingSignal(int folder, const char* name)
{
    if (std::strlen(name) >= nameRoom)
        return 0;
    for (Temporary& temporary : temporaries) {
        if (temporary.used)
            continue;
        temporary.folder = folder;
        std::strcpy(temporary.name, name);
        temporary.used = 1;
        if (named++ == 0)
            installHandler();
        return 1;
    }
    return 0;
}

void forgetOnEndingSignal(int folder, const char* name)
{
    for (Temporary& temporary : temporaries)
        if (temporary.used && temporary.folder == folder && std::strcmp(temporary.name, name) == 0) {
            temporary.used = 0;
            if (--named == 0)
                restorePrevious();
            return;
        }
}

FileSizeSignalIgnored::FileSizeSignalIgnored()
{
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    changed_ = sigaction(SIGXFSZ, &ignore, &before_) == 0;
}

FileSizeSignalIgnored::~FileSizeSignalIgnored()
{
    if (changed_)
        sigaction(SIGXFSZ, &before_, nullptr);
}
