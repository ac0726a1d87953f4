// QEMU's human monitor over its Unix socket (-monitor unix:SOCKET,server,nowait): how the FreeDOS
// tests look at the machine's screen and type on its keyboard while DOS runs.
#pragma once

#include <filesystem>
#include <string>

#include "tools/screen_picture.h"

class QemuMonitor {
public:
    QemuMonitor() = default;
    ~QemuMonitor();
    QemuMonitor(const QemuMonitor&) = delete;
    QemuMonitor& operator=(const QemuMonitor&) = delete;

    // Connects once QEMU has made the socket and reads its greeting. 1 when connected in time.
    int connect(const std::filesystem::path& socket, int timeoutMilliseconds);
    // One command line; answer gets what QEMU printed before its next prompt. 0 when QEMU did
    // not answer in time (or is gone).
    int command(const std::string& line, std::string* answer = nullptr, int timeoutMilliseconds = 5000);

    // The colour text screen (B800:0000), page 0's cursor and the head of the BIOS type-ahead
    // buffer, which moves on each key a program takes (both from the BIOS data area). QEMU writes
    // the memory into files of its working folder, which must be `folder`.
    int readScreen(const std::filesystem::path& folder, ScreenCells& screen, uint16_t& keyboardHead);
    // A key pressed and released, by QEMU's key name ("esc", "ret", "f2", "shift-n").
    int sendKey(const std::string& name) { return command("sendkey " + name); }
    // What the display shows, as QEMU renders it, into a PPM file of the working folder.
    int screenshot(const std::string& fileName) { return command("screendump " + fileName); }

private:
    int fd_ = -1;
};

// A binary PPM picture (P6, 8 bits a sample): its size and RGB pixels. 1 when read.
int readPpm(const std::filesystem::path& path, int& width, int& height, std::vector<uint8_t>& rgb);
