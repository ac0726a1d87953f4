// window_demo: the window run on the Linux screen.
//   window_demo --dump SCREEN CURSOR   the grid's 4000 bytes and the cursor (column, row) to files
//   window_demo --keys-run KEYS        the key run's results as words to a file
//   window_demo --show                 the screen in the terminal until a key is pressed
//   window_demo --keys                 the code of each key read, until Enter; then the list on
//                                      standard output
#include <cstdio>
#include <cstring>

#include "screen/bios_dos.h"
#include "screen/host/terminal.h"
#include "screen/host/text_grid.h"
#include "screen/keyboard.h"
#include "screen/text_window.h"
#include "tests/screen_demo/key_demo.h"
#include "tests/screen_demo/window_demo.h"

namespace {
int writeFile(const char* name, const uint8_t* bytes, size_t length)
{
    FILE* file = std::fopen(name, "wb");
    if (!file)
        return 0;
    int written = std::fwrite(bytes, 1, length, file) == length;
    return (std::fclose(file) == 0) && written;
}

int startTerminal()
{
    char error[256];
    if (hostTerminalStart(error, sizeof error))
        return 1;
    std::fprintf(stderr, "window_demo: %s\n", error);
    return 0;
}

void showKeys()
{
    TextWindow window;
    window.open(10, 5, 60, 12, frameDouble, 0x1F, 0);
    window.drawFrame(frameDouble);
    window.print("Press keys; Enter ends.\n", 0);
    char codes[2048] = "keys:";
    KeyCode key;
    do {
        key = readKey();
        char code[8];
        std::snprintf(code, sizeof code, " %04X", key);
        window.print(code, 0);
        if (std::strlen(codes) + std::strlen(code) < sizeof codes)
            std::strcat(codes, code);
    } while (key != keyEnter);
    window.close();
    hostTerminalStop();
    std::printf("%s\n", codes);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--dump") == 0) {
        runWindowDemo();
        uint8_t screen[4000];
        gridBytes(screen);
        int column, row;
        gridCursor(&column, &row);
        uint8_t cursor[2] = {(uint8_t)column, (uint8_t)row};
        return writeFile(argv[2], screen, sizeof screen) && writeFile(argv[3], cursor, 2) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--keys-run") == 0) {
        uint16_t results[keyDemoResults];
        runKeyDemo(results);
        uint8_t bytes[2 * keyDemoResults];
        for (int i = 0; i < keyDemoResults; i++) {
            bytes[2 * i] = (uint8_t)results[i];
            bytes[2 * i + 1] = (uint8_t)(results[i] >> 8);
        }
        return writeFile(argv[2], bytes, sizeof bytes) ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--keys") == 0) {
        if (!startTerminal())
            return 1;
        showKeys();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--show") == 0) {
        if (!startTerminal())
            return 1;
        runWindowDemo();
        biosWaitKey();
        hostTerminalStop();
        return 0;
    }
    std::fprintf(stderr, "usage: window_demo --dump SCREEN CURSOR | --keys-run KEYS | --show | --keys\n");
    return 2;
}
