// Names as the Linux build prints them on a terminal or in a line of text (a file, an option word,
// a drive argument, the terminal type): quoted as GNU tools quote file names (their shell-escape
// style), so that no byte of a name can act on the terminal or split a line, and what is shown,
// pasted into a shell, gives the name back.
//
// Printable characters stand as they are: ASCII from the blank to the tilde, and well-formed
// UTF-8 from U+00A0 on. Every other byte (a control character, DEL, a C1 control, a byte that is
// no UTF-8) is written outside the quotes as $'...', by its C escape where it has one (\a \b \t
// \n \v \f \r) and in three octal digits elsewhere: 'e\033[31m.img' is shown as
// 'e'$'\033''[31m.img'. A quote in a name is written '\''. JSON (linux/json_text.h) has rules of
// its own.
#pragma once

#include <string>

// The name in quotes, always: for texts that set a name apart ("cannot open disk image 'd.img'").
std::string quotedName(const std::string& name);

// The name as it is where it holds only letters, digits and the harmless signs of a path
// (% + , - . / : = @ _, and the printable characters beyond ASCII), else as quotedName shows it:
// for a name at the head of a line ("dskward: zonlok.com: not a driver file").
std::string shownName(const std::string& name);

// A line that quotes its words itself, in single quotes (the drive arguments in the generator's
// own lines, "'C:X' changes nothing: ..."), with every unprintable byte in it written as above:
// each run of them closes the quote, stands as $'...', and opens the quote again.
std::string lineShownSafely(const std::string& line);
