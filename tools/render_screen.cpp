// render_screen DUMP PNG [--font FONT]: draws a screen dump (80 x 25 cells of code page 866
// characters and attributes, see screen_picture.h) as a 640 x 400 PNG picture.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/screen_picture.h"

int main(int argc, char** argv)
{
    std::string font = defaultConsoleFont, dump, png;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--font") == 0 && i + 1 < argc)
            font = argv[++i];
        else if (dump.empty())
            dump = argv[i];
        else if (png.empty())
            png = argv[i];
        else
            dump.clear(), i = argc;
    }
    if (dump.empty() || png.empty()) {
        std::fprintf(stderr, "usage: render_screen DUMP PNG [--font FONT]\n");
        return 2;
    }
    ScreenCells screen;
    ConsoleFont glyphs;
    std::string error;
    if (!readScreenDump(dump, screen, error) || !loadConsoleFont(font, glyphs, error)) {
        std::fprintf(stderr, "render_screen: %s\n", error.c_str());
        return 1;
    }
    if (!writePng(png, pictureColumns * glyphWidth, pictureRows * glyphHeight, renderScreen(screen, glyphs))) {
        std::fprintf(stderr, "render_screen: %s: cannot be written\n", png.c_str());
        return 1;
    }
    return 0;
}
