/*
 * Looks TERM up in terminfo and tests what its entry can do, so that an unusable type ends in a
 * message before curses starts.
 */
#include "screen/host/terminal_type.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <string>

#include <ncurses.h>
#include <term.h>

#include "screen/host/shown_name.h"

int terminalTypeUsable(char* error, int size)
{
    const char* type = std::getenv("TERM");
    if (!type || !*type) {
        std::snprintf(error, size,
                      "TERM is not set: the editor needs to know the terminal's type (TERM=xterm, for instance)");
        return 0;
    }
    const std::string shown = quotedName(type);
    int status = 0;
    TERMINAL* before = cur_term;
    // With a status pointer setupterm returns ERR here; given null, it would print its own message
    // and exit the program.
    if (setupterm(type, STDOUT_FILENO, &status) != OK) {
        if (status == 0)
            std::snprintf(error, size, "the terminal type %s is not known to ncurses", shown.c_str());
        else
            std::snprintf(error, size, "no terminal descriptions (terminfo) were found for the terminal type %s",
                          shown.c_str());
        return 0;
    }
    char* move = tigetstr("cup");
    // An absent capability gives null, a name that is no string capability -1; hc marks a printing
    // terminal. This is settled before del_curterm frees the entry.
    int usable = move && move != (char*)-1 && tigetflag("hc") <= 0;
    del_curterm(cur_term);
    set_curterm(before);
    if (!usable)
        std::snprintf(error, size,
                      "the terminal type %s cannot place the cursor; the editor needs a full-screen terminal "
                      "(TERM=xterm, for instance)",
                      shown.c_str());
    return usable;
}
