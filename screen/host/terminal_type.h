// Whether the terminal that TERM names can show the full screen at all. Apart from terminal.cpp,
// since the terminal description's header defines names (lines, columns, ...) as macros.
#pragma once

// 1 when TERM is set and names a type known to ncurses that can place the cursor. 0 with a message
// in error (one line for the user, without a line end) for an unset TERM, an unknown type, or one
// like "dumb" or a printing terminal. Sends nothing to the terminal.
int terminalTypeUsable(char* error, int size);
