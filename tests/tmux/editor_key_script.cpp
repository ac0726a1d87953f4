/*
 * Replays a fixed list of editor keys in a tmux session and returns the driver file the editor
 * saved. The key table pairs each key with the text that proves it was handled, and the replay
 * loop sends the next key only after that. A text that never appears ends the replay, and the test
 * fails with the last screen.
 */
#include "tests/tmux/editor_key_script.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/fixtures/expected_driver_file.h"
#include "tests/tmux/tmux_session.h"

namespace fs = std::filesystem;

const char* const editorReady = "F8 Sorting";

// A null effect marks a key recognised by any change of the screen.
const std::vector<EditorKey> savingSessionKeys = {
    {0x4D00, "Right", "right", "equialent log disk A"},
    {0x5000, "Down", "down", "cylinder"},
    {0x5000, "Down", "down", "rite - free acses"},
    {0x2368, "h", "h", "iden  field - don't acsessible"},
    {0x4D00, "Right", "right", "rite - free acses"},
    {0x5200, "IC", "insert", nullptr},
    {0x3C00, "F2", "f2", "Save configuration to file"},
    {0x1C0D, "Enter", "ret", nullptr},
    {0x011B, "Escape", "esc", "Save configuration to file(Y/N)?"},
    {0x314E, "N", "shift-n", "END-MARK"},
};

std::vector<uint8_t> savedByLinuxEditor(const fs::path& disk)
{
    // mkdtemp overwrites the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/editor-host-XXXXXX";
    fs::path folder = mkdtemp(pattern);
    const std::string program = (fs::path(BUILD_DIR) / "bin" / "dskward").string();
    std::vector<uint8_t> file;
    {
        TmuxSession s("cd " + shellQuote(folder.string()) + " && " + shellQuote(program) + " --disk " +
                      shellQuote(disk.string()) + "; echo END-MARK; exec sleep 600");
        bool ready = s.waitFor(editorReady);
        for (size_t i = 0; ready && i < savingSessionKeys.size(); i++) {
            const EditorKey& key = savingSessionKeys[i];
            std::string before = s.capture();
            // One-character names such as "h" go as text, longer ones such as "Right" as tmux key
            // names.
            if (key.tmuxName[1] == 0)
                s.sendText(key.tmuxName);
            else
                s.sendKeys(key.tmuxName);
            // The editor drops keys typed while it works: each waits for the last one's effect.
            if (key.effect)
                ready = s.waitFor(key.effect);
            else
                for (int t = 0; t < 100 && s.capture() == before; t++)
                    TmuxSession::pause(50);
            TmuxSession::pause(100);
        }
        EXPECT_TRUE(ready) << s.capture();
        file = readBytes((folder / "zonlok.com").string());
    }
    // Only after the read above, since the saved file lies in this folder.
    fs::remove_all(folder);
    return file;
}
