// editor_pictures DISK OUTDIR: runs the real editor over the scripted keyboard of the test
// platform, with DISK attached as the first hard disk, and writes a picture of the screen at
// chosen moments (each while the editor waits for its next key) as OUTDIR/NAME.png.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/run_editor.h"
#include "screen/host/disk_images.h"
#include "screen/host/text_grid.h"
#include "screen/keyboard.h"
#include "tests/fake/fake_disk.h"
#include "tests/fake/fake_keyboard.h"
#include "tools/screen_picture.h"

namespace {

// What a person does, and the picture taken when the editor then waits for the next key.
struct Shot {
    std::vector<uint16_t> keys;
    const char* picture;
};

const std::vector<Shot> walkThrough = {
    {{}, "editor"},                                                   // the table as surveyed
    {{keyRight, keyRight, keyRight, keyRight, keyRight, keyDown, keyDown}, "mode_cell"},  // C:'s boot sector
    {{keyF9}, "detail_view"},
    {{keyF9, keyF1}, "help_page"},
    {{keyEscape, keyF2}, "save_dialog"},
};
// After the last picture: cancel the dialog and leave the editor.
const std::vector<uint16_t> closingKeys = {keyEscape, keyAltX};

ConsoleFont font;
std::string outputFolder;
size_t shotsTaken = 0;
size_t keysBeforeNextShot = 0;
int failed = 0;

void takeShot(const char* name)
{
    ScreenCells screen;
    uint8_t bytes[4000];
    gridBytes(bytes);
    for (int i = 0; i < pictureColumns * pictureRows; i++)
        screen.cells[i] = (uint16_t)(bytes[2 * i] | bytes[2 * i + 1] << 8);
    int column, row;
    gridCursor(&column, &row);
    screen.cursorRow = row >= 0 && row < pictureRows && column >= 0 && column < pictureColumns ? row : -1;
    screen.cursorColumn = column;
    std::string path = outputFolder + "/" + name + ".png";
    if (!writePng(path, pictureColumns * glyphWidth, pictureRows * glyphHeight, renderScreen(screen, font))) {
        std::fprintf(stderr, "editor_pictures: %s: cannot be written\n", path.c_str());
        failed = 1;
        return;
    }
    std::printf("%s\n", path.c_str());
}

// Called by the keyboard at every wait: a shot is due once all keys of the shots so far are read.
void atWait()
{
    while (shotsTaken < walkThrough.size() && fakeKeyboard.keysRead.size() == keysBeforeNextShot) {
        takeShot(walkThrough[shotsTaken++].picture);
        const std::vector<uint16_t>& keys =
            shotsTaken < walkThrough.size() ? walkThrough[shotsTaken].keys : closingKeys;
        fakeKeyboard.script.insert(fakeKeyboard.script.end(), keys.begin(), keys.end());
        keysBeforeNextShot += keys.size();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: editor_pictures DISK OUTDIR\n");
        return 2;
    }
    outputFolder = argv[2];
    std::string error;
    if (!loadConsoleFont(defaultConsoleFont, font, error)) {
        std::fprintf(stderr, "editor_pictures: %s\n", error.c_str());
        return 1;
    }
    char diskError[256];
    if (!attachDiskImage(argv[1], diskError, sizeof diskError)) {
        std::fprintf(stderr, "editor_pictures: %s\n", diskError);
        return 1;
    }
    fakeDisk.answer = readDiskImageSector;
    gridReset();
    fakeKeyboard.onWait = atWait;
    // The first shot's keys (none) are in place; each wait queues the keys up to the next shot.
    runEditor();
    if (shotsTaken != walkThrough.size()) {
        std::fprintf(stderr, "editor_pictures: the editor ended before the walk-through did\n");
        return 1;
    }
    return failed;
}
