// A program run in a detached tmux session of its own (own server socket), driven by send-keys
// and read by capture-pane: how the terminal tests see the Linux editor as a user would.
#pragma once

#include <string>

class TmuxSession {
public:
    // Starts shellCommand under sh in a session of the given size, with TERM set to terminalType
    // in the pane; the pane stays after the command ends, so what it left on the terminal can
    // still be read.
    TmuxSession(const std::string& shellCommand, int columns = 80, int rows = 25,
                const std::string& terminalType = "xterm-256color");
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Key names as tmux knows them ("Escape", "F2", "Right", "IC", "DC", "M-x", "C-c").
    void sendKeys(const std::string& keyNames);
    // The terminal made that size, as when the user resizes the window.
    void resize(int columns, int rows);
    // Characters typed literally.
    void sendText(const std::string& text);
    // The visible pane, one line per screen row, trailing blanks removed.
    std::string capture() const;
    // The pane as the program wrote its lines: rows the terminal wrapped are joined again
    // (capture-pane -J), trailing blanks removed. Long lines (a path in a message) then compare
    // whatever the width they wrapped at.
    std::string captureLines() const;
    // The same with the colours and attributes as escape sequences (capture-pane -e); the state
    // runs on from one line to the next.
    std::string captureWithAttributes() const;
    // Polls the pane until it shows text (or, with present false, no longer shows it).
    bool waitFor(const std::string& text, int timeoutMilliseconds = 5000, bool present = true) const;
    // Polls until the command has ended. tmux then notes the end on the last row, which scrolls
    // the pane up by one row: to read what a program left behind, end the shell command with a
    // marker line and a sleep, and wait for the marker instead.
    bool waitForExit(int timeoutMilliseconds = 5000) const;
    // Gives a program time to settle after keys whose effect shows as no change.
    static void pause(int milliseconds);

private:
    std::string tmux(const std::string& arguments) const;
    std::string socket_;
    std::string config_;
};

// Shell-quotes one word.
std::string shellQuote(const std::string& word);
