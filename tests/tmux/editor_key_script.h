// One editing session of the editor as keys, for the end-to-end tests that compare a DOS run of
// DSKWARD.COM (DOSBox, FreeDOS) with the Linux build: row 1's mode to Hidden, a row duplicated,
// F2 and Enter to save zonlok.com, then ESC and N to leave. Each key names the text the editor
// shows once it has handled the key, since the editor drops keys typed while it works.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

struct EditorKey {
    uint16_t code;          // as the BIOS reports it: scan code high, character low
    const char* tmuxName;   // for tmux send-keys (one character: typed as text)
    const char* qemuName;   // for QEMU's sendkey
    const char* effect;     // what the editor shows once it has handled the key, or null
};

// The text the editor shows once it is ready for the first key.
extern const char* const editorReady;
extern const std::vector<EditorKey> savingSessionKeys;

// The Linux editor run in tmux on the disk image with those keys: the driver file it saved, or
// nothing.
std::vector<uint8_t> savedByLinuxEditor(const std::filesystem::path& disk);
