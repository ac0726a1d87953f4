/*
 * Runs a program inside a private tmux server and lets a test type into it and read its screen.
 * Each action becomes one tmux command line run through popen, and its standard output is the only
 * result that comes back. The constructor writes the config and starts the session, the other
 * calls address it by the same socket and the target name t, and the destructor ends the server.
 * The waiting calls poll, since tmux is asked anew each time.
 */
#include "tests/tmux/tmux_session.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {
std::string run(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

// Counts sessions within this process; the process id in the socket name keeps parallel test runs
// apart.
int sessionNumber = 0;
}  // namespace

std::string shellQuote(const std::string& word)
{
    std::string q = "'";
    for (char c : word) {
        // A single quote cannot be escaped inside single quotes, so the word is closed, \' added
        // and reopened: it's becomes 'it'\''s'.
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

TmuxSession::TmuxSession(const std::string& shellCommand, int columns, int rows, const std::string& terminalType)
{
    socket_ = "dskward-test-" + std::to_string(getpid()) + "-" + std::to_string(sessionNumber++);
    // Options from a file of their own, in force before the command starts: no status line (the
    // program gets the whole columns x rows), the pane kept after the command ends, the terminal type.
    config_ = "/tmp/" + socket_ + ".conf";
    if (FILE* f = fopen(config_.c_str(), "w")) {
        fputs("set-option -g status off\nset-option -g remain-on-exit on\n", f);
        fprintf(f, "set-option -g default-terminal %s\n", shellQuote(terminalType).c_str());
        fclose(f);
    }
    // Quoted twice because two shells read it: popen's shell strips the outer layer, the shell
    // tmux starts strips the inner. With exec, sh takes that shell's place as the pane's process.
    tmux("new-session -d -s t -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " +
         shellQuote("exec sh -c " + shellQuote(shellCommand)));
}

TmuxSession::~TmuxSession()
{
    tmux("kill-server");
    unlink(config_.c_str());
}

std::string TmuxSession::tmux(const std::string& arguments) const
{
    // Error output is dropped, so a failed command usually reads as an empty string.
    return run("TERM=xterm-256color tmux -L " + socket_ + " -f " + config_ + " " + arguments + " 2>/dev/null");
}

// Left unquoted, so "Up Down" sends two keys.
void TmuxSession::sendKeys(const std::string& keyNames) { tmux("send-keys -t t " + keyNames); }

void TmuxSession::resize(int columns, int rows)
{
    tmux("resize-window -t t -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TmuxSession::sendText(const std::string& text) { tmux("send-keys -t t -l " + shellQuote(text)); }

namespace {
// Trailing blanks of each line carry no meaning for a reader.
std::string withoutTrailingBlanks(const std::string& pane)
{
    std::string out;
    size_t start = 0;
    while (start < pane.size()) {
        size_t end = pane.find('\n', start);
        if (end == std::string::npos)
            end = pane.size();
        // Blank rows stay as empty lines, which keeps row numbers true.
        std::string line = pane.substr(start, end - start);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + "\n";
        start = end + 1;
    }
    return out;
}
}  // namespace

std::string TmuxSession::capture() const { return withoutTrailingBlanks(tmux("capture-pane -p -t t")); }

std::string TmuxSession::captureLines() const { return withoutTrailingBlanks(tmux("capture-pane -p -J -t t")); }

std::string TmuxSession::captureWithAttributes() const { return tmux("capture-pane -p -e -t t"); }

bool TmuxSession::waitFor(const std::string& text, int timeoutMilliseconds, bool present) const
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    for (;;) {
        bool shown = capture().find(text) != std::string::npos;
        if (shown == present)
            return true;
        // Tested after the look at the pane, so even a zero timeout checks once.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        pause(50);
    }
}

bool TmuxSession::waitForExit(int timeoutMilliseconds) const
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    for (;;) {
        // rfind from position 0 tests only the start, as the output ends in a newline.
        if (tmux("display-message -p -t t '#{pane_dead}'").rfind("1", 0) == 0)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        pause(50);
    }
}

void TmuxSession::pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
