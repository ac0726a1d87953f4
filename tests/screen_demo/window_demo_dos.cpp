// WINDEMO.COM: the window run on the real screen, then the text memory (4000 bytes) to SCREEN.BIN
// and the hardware cursor (column, row) to CURSOR.BIN.
// WINDEMO.COM KEYS: the key operations on the BIOS type-ahead buffer, their results as words to
// KEYS.BIN: peek on the empty buffer, the status of 16 pushes, then 16 peek-and-read pairs; then
// with a, 0000h and b waiting, after a flush: peekKey, the service's own peek (flag, code), and
// the next two keys read.
#include "screen/bios_dos.h"
#include "screen/keyboard.h"
#include "screen/text_window.h"
#include "tests/screen_demo/window_demo.h"

namespace {
uint8_t screenBytes[screenColumns * screenRows * 2];

int writeFile(const char* name, const uint8_t* bytes, uint16_t length)
{
    int handle = fileOpenWrite(name);
    if (handle < 0)
        return 0;
    int written = fileWrite(handle, bytes, length) == length;
    return fileClose(handle) && written;
}

uint16_t keyResults[1 + 16 + 32 + 5];

int runKeyOperations()
{
    int n = 0;
    flushKeys();
    keyResults[n++] = peekKey();
    for (uint16_t i = 0; i < 16; i++)
        keyResults[n++] = pushKey((KeyCode)(0x1E61 + i));
    for (int i = 0; i < 16; i++) {
        KeyCode waiting = peekKey();
        keyResults[n++] = waiting;
        keyResults[n++] = waiting ? readKey() : 0;   // never waits on an empty buffer
    }
    pushKey(0x1E61);
    pushKey(0x0000);
    pushKey(0x3062);
    flushKeys();
    keyResults[n++] = peekKey();
    uint16_t code = 0xFFFF;
    keyResults[n++] = (uint16_t)biosPeekKey(&code);
    keyResults[n++] = code;
    keyResults[n++] = code == 0 ? readKey() : 0xFFFF;
    keyResults[n++] = biosPeekKey(&code) ? readKey() : 0xFFFF;
    return writeFile("KEYS.BIN", (const uint8_t*)keyResults, sizeof keyResults) ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && argv[1][0] == 'K')
        return runKeyOperations();
    runWindowDemo();
    for (uint16_t i = 0; i < screenColumns * screenRows; i++) {
        uint16_t cell = textMemoryRead(i);
        screenBytes[2 * i] = (uint8_t)cell;
        screenBytes[2 * i + 1] = (uint8_t)(cell >> 8);
    }
    CursorPosition cursor;
    getCursorPosition(&cursor);
    uint8_t cursorBytes[2] = {cursor.column, cursor.row};
    int done = writeFile("SCREEN.BIN", screenBytes, sizeof screenBytes);
    done = writeFile("CURSOR.BIN", cursorBytes, 2) && done;
    return done ? 0 : 1;
}
