/*
 * Builds the text the floppy's README and licence are expected to hold: the source file is read,
 * the README gets its version, UTF-8 becomes code page 866 and line feeds become CR LF. Callers
 * must check convertible, since the text returned is incomplete when it is false.
 */
#include "tests/freedos/dos_texts.h"

#include <cstdint>
#include <vector>

#include "tests/freedos/image_files.h"

namespace {
std::string toCodePage866(const std::string& utf8, bool& ok)
{
    std::string out;
    ok = true;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char lead = (unsigned char)utf8[i];
        if (lead < 0x80) {
            out += (char)lead;
            i++;
            continue;
        }
        // Only two-byte sequences are decoded; a longer one, a stray continuation byte or a
        // cut-off end stops the conversion here.
        if ((lead & 0xE0) != 0xC0 || i + 1 >= utf8.size()) {
            ok = false;
            return out;
        }
        // For example, bytes D0 90 give 410h, which is stored as 80h.
        unsigned point = (lead & 0x1Fu) << 6 | ((unsigned char)utf8[i + 1] & 0x3Fu);
        i += 2;
        // The code page splits the small letters: 43Fh ends one run at AFh, and 440h starts the
        // next at E0h.
        if (point >= 0x410 && point <= 0x43F)
            out += (char)(0x80 + point - 0x410);
        else if (point >= 0x440 && point <= 0x44F)
            out += (char)(0xE0 + point - 0x440);
        else if (point == 0x401 || point == 0x451)
            out += (char)(point == 0x401 ? 0xF0 : 0xF1);
        else
            ok = false;
    }
    return out;
}

std::string sourceText(const std::string& relative)
{
    const std::vector<uint8_t> bytes = readHostBytes(std::string(SOURCE_DIR) + "/" + relative);
    return std::string(bytes.begin(), bytes.end());
}
}  // namespace

std::string dosForm(const std::string& utf8, bool& convertible)
{
    std::string text;
    // A CR already in the source is kept, so CR LF there would become CR CR LF.
    for (char c : toCodePage866(utf8, convertible))
        text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return text;
}

std::string expectedDosReadme(bool& convertible)
{
    // The build puts its version where the source holds the placeholder.
    std::string readme = sourceText("dist/README.TXT");
    const std::string placeholder = "@PROJECT_VERSION@";
    // Each search starts again at the beginning, so the version must not contain the placeholder,
    // or the loop would never end.
    for (size_t at; (at = readme.find(placeholder)) != std::string::npos;)
        readme.replace(at, placeholder.size(), CONFIGURED_VERSION);
    return dosForm(readme, convertible);
}

std::string expectedDosLicense(bool& convertible) { return dosForm(sourceText("LICENSE"), convertible); }
