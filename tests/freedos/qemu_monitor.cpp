/*
 * Talks to a running QEMU over its monitor socket and decodes the files QEMU writes. connect comes
 * first: it keeps the socket in fd_ and reads the greeting up to the first prompt. After that,
 * command sends a line and gathers text up to the next prompt, which marks the answer's end.
 * readScreen is built on command: two memory dumps go to files, which it reads back and takes
 * apart. readPpm needs no connection, only a picture on disk.
 */
#include "tests/freedos/qemu_monitor.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "tests/freedos/image_files.h"

namespace {
const char prompt[] = "(qemu) ";

using Clock = std::chrono::steady_clock;

// Never negative, since poll would take a negative timeout as waiting without end.
int millisecondsLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? (int)left : 0;
}

// Reads until the text ends with the monitor's prompt. 1 when it came in time.
int readToPrompt(int fd, std::string& text, Clock::time_point deadline)
{
    text.clear();
    const size_t promptLength = sizeof prompt - 1;
    // A read may bring only part of an answer or of the prompt, so the end of all text gathered so
    // far is compared.
    while (text.size() < promptLength || text.compare(text.size() - promptLength, promptLength, prompt) != 0) {
        pollfd p = {fd, POLLIN, 0};
        int left = millisecondsLeft(deadline);
        if (left == 0 || poll(&p, 1, left) <= 0)
            return 0;
        char buffer[4096];
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return 0;
        text.append(buffer, (size_t)got);
    }
    return 1;
}
}  // namespace

QemuMonitor::~QemuMonitor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int QemuMonitor::connect(const std::filesystem::path& socket, int timeoutMilliseconds)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // An equal length is too long as well: strcpy also writes the terminating zero.
    if (socket.string().size() >= sizeof address.sun_path)
        return 0;
    std::strcpy(address.sun_path, socket.c_str());
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (Clock::now() < deadline) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ >= 0 && ::connect(fd_, (sockaddr*)&address, sizeof address) == 0) {
            std::string greeting;
            return readToPrompt(fd_, greeting, deadline);
        }
        if (fd_ >= 0)
            ::close(fd_);
        // Each try takes a new socket; -1 keeps the destructor from closing this one a second
        // time.
        fd_ = -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

int QemuMonitor::command(const std::string& line, std::string* answer, int timeoutMilliseconds)
{
    if (fd_ < 0)
        return 0;
    std::string text = line + "\n";
    // With QEMU gone, MSG_NOSIGNAL makes send fail instead of ending the test by SIGPIPE.
    if (::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) != (ssize_t)text.size())
        return 0;
    std::string reply;
    int ok = readToPrompt(fd_, reply, Clock::now() + std::chrono::milliseconds(timeoutMilliseconds));
    if (answer)
        *answer = reply;
    // 1 says only that a prompt came back, even after an error message.
    return ok;
}

int QemuMonitor::readScreen(const std::filesystem::path& folder, ScreenCells& screen, uint16_t& keyboardHead)
{
    // The BIOS data area from the type-ahead buffer's head (0041Ah) to page 0's cursor (00450h:
    // column, then row). File names without a folder: the monitor reads a slash as division.
    enum { dataStart = 0x41A, headAt = 0x41A - dataStart, cursorAt = 0x450 - dataStart, dataLength = cursorAt + 2 };
    if (!command("pmemsave 0xb8000 4000 screen.bin") ||
        !command("pmemsave " + std::to_string(dataStart) + " " + std::to_string(dataLength) + " bios.bin"))
        return 0;
    std::vector<uint8_t> cells = readHostBytes(folder / "screen.bin");
    std::vector<uint8_t> bios = readHostBytes(folder / "bios.bin");
    if (cells.size() != 4000 || bios.size() != dataLength)
        return 0;
    // Low byte first, the character, then the attribute: 41h 1Fh becomes 1F41h.
    for (int i = 0; i < pictureColumns * pictureRows; i++)
        screen.cells[i] = (uint16_t)(cells[2 * i] | cells[2 * i + 1] << 8);
    screen.cursorColumn = bios[cursorAt];
    screen.cursorRow = bios[cursorAt + 1];
    keyboardHead = (uint16_t)(bios[headAt] | bios[headAt + 1] << 8);
    return 1;
}

int readPpm(const std::filesystem::path& path, int& width, int& height, std::vector<uint8_t>& rgb)
{
    std::vector<uint8_t> bytes = readHostBytes(path);
    size_t at = 0;
    // The header: "P6", width, height and the largest sample value, separated by white space.
    auto number = [&](int& value) {
        while (at < bytes.size() && std::strchr(" \t\r\n", bytes[at]))
            at++;
        value = 0;
        size_t start = at;
        // The bound keeps value from overflowing: at most 99999 * 10 + 9 = 999999.
        while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && value < 100000)
            value = value * 10 + (bytes[at++] - '0');
        return at > start;
    };
    int largest;
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6')
        return 0;
    at = 2;
    if (!number(width) || !number(height) || !number(largest) || largest != 255 || at >= bytes.size())
        return 0;
    at++;   // the single white-space byte before the pixels
    // The cast comes first so that the product is not taken in int.
    size_t size = (size_t)width * height * 3;
    // at was below the size before the step, so this subtraction cannot wrap.
    if (bytes.size() - at < size)
        return 0;
    rgb.assign(bytes.begin() + (long)at, bytes.begin() + (long)(at + size));
    return 1;
}
