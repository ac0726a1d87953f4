// The BIOS keyboard service on Linux: a type-ahead buffer of 15 keys, filled from the terminal's
// bytes through the key mapping; keys pushed back join it at the tail.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "screen/bios_dos.h"
#include "screen/host/key_mapping.h"
#include "screen/host/terminal.h"

namespace {

enum { bufferCapacity = 15, pendingCapacity = 64 };

uint16_t buffer[bufferCapacity];
int waiting;

// Terminal bytes not yet made into keys: the start of an escape sequence whose rest may follow.
uint8_t pending[pendingCapacity];
int pendingLength;

// 1 stored, 0 when the buffer is full and the key is dropped.
int appendKey(uint16_t key)
{
    if (waiting >= bufferCapacity)
        return 0;
    buffer[waiting++] = key;
    return 1;
}

uint16_t takeOldestKey()
{
    uint16_t key = buffer[0];
    waiting--;
    std::memmove(buffer, buffer + 1, waiting * sizeof buffer[0]);
    return key;
}

// The keys that end the editor at once (Alt-X, Ctrl-C). While the terminal is too small to show
// the screen, they are the only ones taken: any other would act where nobody can see it.
const uint16_t endingKeys[] = {0x2D00, 0x2E03};

int takenOnHiddenScreen(uint16_t key)
{
    for (uint16_t ending : endingKeys)
        if (key == ending)
            return 1;
    return 0;
}

// With inputPaused, no more bytes of a sequence are coming.
void decodePending(int inputPaused)
{
    int at = 0;
    int hidden = hostTerminalTooSmall();
    while (at < pendingLength) {
        uint16_t key;
        int used = decodeTerminalKey(pending + at, pendingLength - at, inputPaused, &key);
        if (!used)
            break;
        if (key && (!hidden || takenOnHiddenScreen(key)))
            appendKey(key);   // a full buffer drops what the user typed, as the BIOS does
        at += used;
    }
    pendingLength -= at;
    std::memmove(pending, pending + at, pendingLength);
}

// The terminal is gone (closed, hung up): nobody can answer the program any more.
[[noreturn]] void inputEnded()
{
    hostTerminalStop();
    std::fputs("dskward: the terminal's input has ended\n", stderr);
    std::exit(1);
}

// Takes in what the terminal sends within timeoutMilliseconds (-1: waits for it), and the rest of
// an escape sequence begun in it. 0 when the input has ended.
int collectKeys(int timeoutMilliseconds)
{
    int n = hostTerminalRead(pending + pendingLength, pendingCapacity - pendingLength, timeoutMilliseconds);
    if (n < 0)
        return 0;
    pendingLength += n;
    decodePending(0);
    while (pendingLength > 0) {
        n = pendingLength < pendingCapacity
                ? hostTerminalRead(pending + pendingLength, pendingCapacity - pendingLength, escapeDelayMilliseconds)
                : 0;
        if (n < 0) {
            decodePending(1);
            return 0;
        }
        pendingLength += n;
        decodePending(n == 0);
    }
    return 1;
}

// A program that has to wait for a key needs the terminal; when the front end has not started it,
// the first such wait does, or explains why it cannot.
void startTerminalForKeys()
{
    if (hostTerminalActive())
        return;
    char error[256];
    if (!hostTerminalStart(error, sizeof error)) {
        std::fprintf(stderr, "dskward: %s\n", error);
        std::exit(1);
    }
}

}  // namespace

uint16_t biosWaitKey()
{
    if (!waiting)
        startTerminalForKeys();
    while (!waiting) {
        hostTerminalDraw();
        if (!collectKeys(-1) && !waiting)
            inputEnded();
    }
    return takeOldestKey();
}

int biosPeekKey(uint16_t* keyCode)
{
    if (!waiting)
        collectKeys(0);   // an ended input only means that no key waits
    if (!waiting)
        return 0;
    *keyCode = buffer[0];
    return 1;
}

uint8_t biosPushKey(uint16_t keyCode) { return appendKey(keyCode) ? 0 : 1; }
