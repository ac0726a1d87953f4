#include "screen/host/terminal.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <ncurses.h>

#include "screen/bios_dos.h"
#include "screen/host/code_page_866.h"
#include "screen/host/shown_name.h"
#include "screen/host/terminal_type.h"
#include "screen/host/text_grid.h"

namespace {

enum { cellCount = screenColumns * screenRows, messageHoldMilliseconds = 1500 };

SCREEN* terminalScreen;
volatile sig_atomic_t active;
volatile sig_atomic_t sizeChanged;
int exitHookSet;

// What a signal handler needs to put the terminal back with async-signal-safe calls only.
termios originalModes;
int originalModesKnown;
char leaveSequence[128];
size_t leaveSequenceLength;

// Cells as last drawn; an entry that no grid cell can hold forces its cell to be drawn.
enum : uint32_t { cellNotDrawn = 0xFFFFFFFF };
uint32_t drawnCells[cellCount];
int drawnCursorVisible = -1;

// Colour numbers of the PC's text attributes (blue 1, green 2, red 4) in curses' order (red 1, green 2, blue 4).
const short cursesColour[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
// Sixteen colours: the PC's own, the bright ones at 8-15 as on ANSI terminals. Eight colours: the
// nearest is the dark colour, made bright by bold. No colours: reverse and bold.
enum ColourDepth { noColours, eightColours, sixteenColours };
ColourDepth depth;

// Curses colour pairs, one per foreground and background the screen uses, made when first needed.
// Where the terminal has no more pairs than combinations (8 colours, 64 pairs), pair 0 is painted
// light grey on black and serves that combination, so all of them still show; a terminal with
// fewer pairs than the screen needs shows the rest in reverse and bold.
enum { noPair = -1, pairZeroCombination = 7 };   // foreground 7 on background 0
short pairOfCombination[16 * 8];
int nextPair;
int pairZeroUsed;
const int handledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
enum { handledCount = sizeof handledSignals / sizeof handledSignals[0] };
// The actions from before ncurses set up its own (it may catch SIGTSTP and others too); all of
// them are put back when the terminal stops.
const int restoredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,
                               SIGFPE, SIGILL, SIGWINCH, SIGTSTP, SIGCONT};
enum { restoredCount = sizeof restoredSignals / sizeof restoredSignals[0] };
struct sigaction previousActions[restoredCount];

void forgetDrawnCells()
{
    for (uint32_t& cell : drawnCells)
        cell = cellNotDrawn;
    drawnCursorVisible = -1;
}

void appendCapability(const char* name)
{
    char* text = tigetstr(name);
    if (!text || text == (char*)-1)
        return;
    size_t length = std::strlen(text);
    if (leaveSequenceLength + length < sizeof leaveSequence) {
        std::memcpy(leaveSequence + leaveSequenceLength, text, length);
        leaveSequenceLength += length;
    }
}

// The terminal back as the program found it, from a signal handler: no ncurses, no stdio.
void restoreFromSignal()
{
    if (!active)
        return;
    active = 0;
    if (leaveSequenceLength) {
        ssize_t ignored = write(STDOUT_FILENO, leaveSequence, leaveSequenceLength);
        (void)ignored;
    }
    if (originalModesKnown)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &originalModes);
}

void onFatalSignal(int number)
{
    restoreFromSignal();
    signal(number, SIG_DFL);
    raise(number);
}

void onResize(int) { sizeChanged = 1; }

void rememberSignalActions()
{
    for (int i = 0; i < restoredCount; i++)
        sigaction(restoredSignals[i], nullptr, &previousActions[i]);
}

void installSignalHandlers()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    sigemptyset(&action.sa_mask);
    action.sa_handler = onFatalSignal;
    for (int i = 0; i < handledCount; i++)
        sigaction(handledSignals[i], &action, nullptr);
    action.sa_handler = onResize;
    sigaction(SIGWINCH, &action, nullptr);
}

void restoreSignalActions()
{
    for (int i = 0; i < restoredCount; i++)
        sigaction(restoredSignals[i], &previousActions[i], nullptr);
}

int terminalSize(int* columns, int* rows)
{
    winsize size;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
        return 0;
    *columns = size.ws_col;
    *rows = size.ws_row;
    return 1;
}

void setUpColours()
{
    depth = noColours;
    for (short& pair : pairOfCombination)
        pair = 0;
    nextPair = 1;
    pairZeroUsed = 0;
    if (!has_colors() || start_color() != OK || COLORS < 8 || COLOR_PAIRS < 2)
        return;
    // Sixteen colours need 128 combinations; with fewer pairs, eight and bold need only 64.
    depth = COLORS >= 16 && COLOR_PAIRS >= 128 ? sixteenColours : eightColours;
    pairZeroUsed = COLOR_PAIRS <= (depth == sixteenColours ? 16 : 8) * 8;
    if (pairZeroUsed)
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
}

// The pair for a foreground (0-15 on sixteen colours, 0-7 on eight) and a background (0-7).
short pairFor(int foreground, int background)
{
    int combination = background * 16 + foreground;
    if (pairZeroUsed && combination == pairZeroCombination)
        return 0;
    if (!pairOfCombination[combination]) {
        if (nextPair >= COLOR_PAIRS)
            return noPair;
        short colour = (short)(cursesColour[foreground & 7] + (foreground & 8));
        if (init_pair((short)nextPair, colour, cursesColour[background]) != OK)
            return noPair;
        pairOfCombination[combination] = (short)nextPair++;
    }
    return pairOfCombination[combination];
}

// Without colour, a background lighter than the foreground shows as reverse.
void monochromeLook(int foreground, int background, attr_t* look)
{
    if (background > (foreground & 7))
        *look |= A_REVERSE;
    if (foreground & 8)
        *look |= A_BOLD;
}

// Bit 7 blinks, bits 4-6 are the background, bits 0-3 the foreground with bit 3 bright.
void attributeLook(uint8_t attribute, attr_t* look, short* pair)
{
    int foreground = attribute & 0x0F, background = (attribute >> 4) & 7;
    *look = (attribute & 0x80) ? A_BLINK : A_NORMAL;
    *pair = 0;
    if (depth == noColours) {
        monochromeLook(foreground, background, look);
        return;
    }
    if (depth == eightColours && (foreground & 8)) {
        *look |= A_BOLD;
        foreground &= 7;
    }
    short found = pairFor(foreground, background);
    if (found == noPair)
        monochromeLook(foreground, background, look);
    else
        *pair = found;
}

void showTooSmall()
{
    erase();
    mvprintw(0, 0, "Make the terminal at least %d x %d (now %d x %d).", terminalNeedsColumns, terminalNeedsRows,
             COLS, LINES);
    refresh();
    forgetDrawnCells();
}

void followSizeChange()
{
    sizeChanged = 0;
    int columns, rows;
    if (terminalSize(&columns, &rows))
        resizeterm(rows, columns);
    clear();
    forgetDrawnCells();
}

}  // namespace

int hostTerminalActive() { return active; }

int hostTerminalStart(char* error, int size)
{
    if (active)
        return 1;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::snprintf(error, size, "the editor needs a terminal: standard input and output must both be one");
        return 0;
    }
    int columns = 0, rows = 0;
    if (terminalSize(&columns, &rows) && (columns < terminalNeedsColumns || rows < terminalNeedsRows)) {
        std::snprintf(error, size, "the terminal has %d x %d cells; the editor needs at least %d x %d", columns,
                      rows, terminalNeedsColumns, terminalNeedsRows);
        return 0;
    }
    // The box drawing characters need a UTF-8 locale; the user's own comes first.
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    if (!terminalTypeUsable(error, size))
        return 0;
    originalModesKnown = tcgetattr(STDIN_FILENO, &originalModes) == 0;
    std::fflush(stdout);
    rememberSignalActions();
    terminalScreen = newterm(nullptr, stdout, stdin);
    if (!terminalScreen) {
        std::snprintf(error, size, "the terminal type %s cannot be set up", quotedName(std::getenv("TERM")).c_str());
        restoreSignalActions();
        return 0;
    }
    if (COLS < terminalNeedsColumns || LINES < terminalNeedsRows) {
        std::snprintf(error, size, "the terminal has %d x %d cells; the editor needs at least %d x %d", COLS, LINES,
                      terminalNeedsColumns, terminalNeedsRows);
        endwin();
        delscreen(terminalScreen);
        terminalScreen = nullptr;
        restoreSignalActions();
        return 0;
    }
    raw();
    noecho();
    nonl();
    leaveSequenceLength = 0;
    appendCapability("sgr0");
    appendCapability("cnorm");
    appendCapability("rmcup");
    setUpColours();
    clear();
    forgetDrawnCells();
    active = 1;
    installSignalHandlers();
    if (!exitHookSet) {
        exitHookSet = 1;
        std::atexit(hostTerminalStop);
    }
    return 1;
}

void hostTerminalStop()
{
    if (!active)
        return;
    active = 0;
    restoreSignalActions();
    curs_set(1);
    endwin();
    delscreen(terminalScreen);
    terminalScreen = nullptr;
    if (originalModesKnown)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &originalModes);
}

int hostTerminalTooSmall()
{
    if (!active)
        return 0;
    if (sizeChanged)
        hostTerminalDraw();
    return COLS < terminalNeedsColumns || LINES < terminalNeedsRows;
}

void hostTerminalDraw()
{
    if (!active)
        return;
    if (sizeChanged)
        followSizeChange();
    if (COLS < terminalNeedsColumns || LINES < terminalNeedsRows) {
        showTooSmall();
        return;
    }
    int left = (COLS - screenColumns) / 2, top = (LINES - screenRows) / 2;
    for (int row = 0; row < screenRows; row++) {
        for (int column = 0; column < screenColumns; column++) {
            uint16_t cell = gridCell(column, row);
            uint32_t& drawn = drawnCells[row * screenColumns + column];
            if (drawn == cell)
                continue;
            drawn = cell;
            attr_t look;
            short pair;
            attributeLook((uint8_t)(cell >> 8), &look, &pair);
            wchar_t text[2] = {(wchar_t)screenGlyph((uint8_t)cell), 0};
            cchar_t shown;
            setcchar(&shown, text, look, pair, nullptr);
            mvadd_wch(top + row, left + column, &shown);
        }
    }
    int cursorColumn, cursorRow;
    gridCursor(&cursorColumn, &cursorRow);
    int visible = cursorColumn < screenColumns && cursorRow < screenRows;
    if (visible != drawnCursorVisible) {
        curs_set(visible ? 1 : 0);
        drawnCursorVisible = visible;
    }
    move(visible ? top + cursorRow : top, visible ? left + cursorColumn : left);
    refresh();
}

void hostTerminalHold(int milliseconds)
{
    if (!active)
        return;
    hostTerminalDraw();
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        long passed = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (passed >= milliseconds)
            return;
        pollfd input = {STDIN_FILENO, POLLIN, 0};
        int ready = poll(&input, 1, (int)(milliseconds - passed));
        if (ready > 0)
            return;   // a key ends it; the key stays for the program to read
        if (ready < 0 && errno != EINTR)
            return;
        if (sizeChanged)
            hostTerminalDraw();
    }
}

// A message that the PC shows only until the program changes the screen again (a dialog that
// closes at once) stays this long on a terminal, which shows nothing between two draws.
void holdScreen() { hostTerminalHold(messageHoldMilliseconds); }

int hostTerminalRead(uint8_t* bytes, int room, int timeoutMilliseconds)
{
    for (;;) {
        pollfd input = {STDIN_FILENO, POLLIN, 0};
        int ready = poll(&input, 1, timeoutMilliseconds);
        if (ready < 0) {
            if (errno != EINTR)
                return -1;
            if (sizeChanged && active)
                hostTerminalDraw();
            continue;
        }
        if (ready == 0)
            return 0;
        ssize_t n = read(STDIN_FILENO, bytes, room);
        if (n > 0)
            return (int)n;
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return -1;
    }
}
