// Well-formed UTF-8, as the Linux build's text for people and for scripts takes it: a file name
// may hold any bytes, and both the names it prints and its JSON tell the well-formed characters
// from the bytes that are none.
#pragma once

#include <cstddef>
#include <string>

// Length of the well-formed UTF-8 sequence at s[i] (1 to 4), or 0 when the bytes there are none:
// a stray continuation byte, an overlong form, a surrogate, a code point above U+10FFFF, a cut.
size_t utf8SequenceAt(const std::string& s, size_t i);
