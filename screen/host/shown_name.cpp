#include "screen/host/shown_name.h"

#include <cstdio>
#include <cstring>

#include "screen/host/utf8_sequence.h"

namespace {
struct NamedEscape {
    char byte;
    char letter;
};
const NamedEscape namedEscapes[] = {
    {'\a', 'a'}, {'\b', 'b'}, {'\t', 't'}, {'\n', 'n'}, {'\v', 'v'}, {'\f', 'f'}, {'\r', 'r'},
};

const char harmlessSigns[] = "%+,-./:=@_";

// Length of the printable character at s[i], or 0 when the byte there is not one.
size_t printableAt(const std::string& s, size_t i)
{
    size_t length = utf8SequenceAt(s, i);
    unsigned char lead = (unsigned char)s[i];
    if (length == 1)
        return lead >= 0x20 && lead < 0x7F ? 1 : 0;
    // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
    if (length == 2 && lead == 0xC2 && (unsigned char)s[i + 1] < 0xA0)
        return 0;
    return length;
}

// The bytes from s[i] on that are not printable, as $'...'; i moves past them.
void addUnprintableRun(std::string& out, const std::string& s, size_t& i)
{
    out += "$'";
    for (; i < s.size() && printableAt(s, i) == 0; i++) {
        char byte = s[i];
        char letter = 0;
        for (const NamedEscape& escape : namedEscapes)
            if (escape.byte == byte)
                letter = escape.letter;
        char text[8];
        if (letter)
            std::snprintf(text, sizeof text, "\\%c", letter);
        else
            std::snprintf(text, sizeof text, "\\%03o", (unsigned)(unsigned char)byte);
        out += text;
    }
    out += "'";
}

int isHarmlessAscii(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != 0 && std::strchr(harmlessSigns, c) != nullptr);
}

int needsNoQuotes(const std::string& name)
{
    if (name.empty())
        return 0;
    for (size_t i = 0; i < name.size();) {
        size_t length = printableAt(name, i);
        if (length == 0 || (length == 1 && !isHarmlessAscii(name[i])))
            return 0;
        i += length;
    }
    return 1;
}
}  // namespace

std::string quotedName(const std::string& name)
{
    std::string out;
    int open = 0;
    for (size_t i = 0; i < name.size();) {
        size_t length = printableAt(name, i);
        if (length == 0) {
            if (open)
                out += "'";
            open = 0;
            addUnprintableRun(out, name, i);
            continue;
        }
        if (!open)
            out += "'";
        open = 1;
        if (name[i] == '\'')
            out += "'\\''";
        else
            out.append(name, i, length);
        i += length;
    }
    if (open || out.empty())
        out += out.empty() ? "''" : "'";
    return out;
}

std::string shownName(const std::string& name) { return needsNoQuotes(name) ? name : quotedName(name); }

std::string lineShownSafely(const std::string& line)
{
    std::string out;
    for (size_t i = 0; i < line.size();) {
        size_t length = printableAt(line, i);
        if (length) {
            out.append(line, i, length);
            i += length;
            continue;
        }
        out += "'";
        addUnprintableRun(out, line, i);
        out += "'";
    }
    return out;
}
