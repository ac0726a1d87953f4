// The Linux terminal as the PC's screen and keyboard: the cell grid (screen/host/text_grid.h) drawn
// with ncurses, centred, in the sixteen text colours, and the terminal's bytes read raw.
//
// The front end starts the terminal before the editor and stops it after; the terminal is also
// put back when the program exits or is ended by a signal, and before anything is written to
// standard output.
#pragma once

#include <stdint.h>

enum { terminalNeedsColumns = 80, terminalNeedsRows = 25 };

// 1 when the terminal now shows the grid. 0 with a message in error (for the user, one line,
// without a line end) when standard input or output is not a terminal, when it has fewer than
// 80 x 25 cells, when TERM is not set or names a type unknown to ncurses or one that cannot place
// the cursor ("dumb"), or when it cannot be set up.
int hostTerminalStart(char* error, int size);
// Leaves the full-screen mode and puts the terminal back as it was; harmless when not started.
void hostTerminalStop();
int hostTerminalActive();

// Shows the grid and its cursor, rewriting only cells that changed since the last time; on a
// terminal made smaller than 80 x 25, a line that asks for room instead.
void hostTerminalDraw();

// 1 while the terminal is too small to show the grid (the line asking for room stands instead),
// after following a change of its size.
int hostTerminalTooSmall();

// Shows the grid and keeps it unchanged for that long, or until a key arrives (the key is left to
// be read). Harmless when not started.
void hostTerminalHold(int milliseconds);

// Reads what the terminal has sent, at most room bytes: waits up to timeoutMilliseconds (-1: as long
// as it takes). Returns the number of bytes, 0 when the time ran out, -1 when the input has ended.
// While it waits, a change of the terminal's size redraws the grid.
int hostTerminalRead(uint8_t* bytes, int room, int timeoutMilliseconds);
