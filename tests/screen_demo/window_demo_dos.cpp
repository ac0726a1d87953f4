// WINDEMO.COM: the window run on the real screen, then the text memory (4000 bytes) to SCREEN.BIN
// and the hardware cursor (column, row) to CURSOR.BIN.
// WINDEMO.COM KEYS: the key run on the BIOS type-ahead buffer, its results as words to KEYS.BIN.
#include "screen/bios_dos.h"
#include "screen/text_window.h"
#include "tests/screen_demo/key_demo.h"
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

uint16_t keyResults[keyDemoResults];
}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && argv[1][0] == 'K') {
        runKeyDemo(keyResults);
        return writeFile("KEYS.BIN", (const uint8_t*)keyResults, sizeof keyResults) ? 0 : 1;
    }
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
