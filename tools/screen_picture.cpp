// Renders the text screen with a console font, for PNG pictures (see screen_picture.h).
#include "tools/screen_picture.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <zlib.h>

// Reads and writes screen dumps, turns a PSF font into a table of 256 glyphs in code page 866
// order, and paints a grid of cells with that table into an RGB buffer. Loading settles which
// glyph stands for each character code, so drawing only indexes the finished table and needs no
// Unicode lookup. The font must therefore be loaded before a screen is rendered. The loaders
// return 1 on success, or 0 with a message in their error argument.
const char* const defaultConsoleFont = "/usr/share/consolefonts/FullCyrSlav-VGA16.psf.gz";

// Indexed by an attribute nibble: the foreground can take any entry, the background only the first
// eight.
const uint32_t textColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

// What each code page 866 byte looks like on a PC screen, as Unicode code points. Bytes 00h to 1Fh
// and 7Fh are the PC's glyphs for them (00h is blank); 20h to 7Eh are ASCII.
const uint16_t lowControlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
// Entry 0 stands for byte 80h, so unicodeOf subtracts 0x80 before indexing.
const uint16_t upperHalf[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 80h
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 90h
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // A0h
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0h
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0h
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0h
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // E0h
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0h
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// Look-alikes for the few PC glyphs that a font may lack.
const std::pair<uint32_t, uint32_t> lookAlikes[] = {
    {0x25BA, 0x25B6}, {0x25C4, 0x25C0}, {0x00A0, 0x0020}, {0x2219, 0x00B7},
};

// The code must be at most FFh, or the last lookup runs past its table. For example, 9Fh gives
// index 1Fh of upperHalf, which is U+042F.
uint32_t unicodeOf(unsigned code)
{
    if (code < 0x20)
        return lowControlGlyphs[code];
    if (code == 0x7F)
        return 0x2302;
    if (code < 0x80)
        return code;
    return upperHalf[code - 0x80];
}

int readWholeFont(const std::string& path, std::vector<uint8_t>& bytes)
{
    // gzread reads plain files unchanged, so both forms of a font load the same way.
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        return 0;
    uint8_t chunk[65536];
    int got;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // The loop ends on 0 at the end of the data and on a negative count after a read error, so
    // only 0 counts as a complete read.
    int ok = got == 0;
    gzclose(file);
    return ok;
}

// UTF-8 sequence at bytes[at] of a PSF2 Unicode table; advances at.
uint32_t decodeUtf8(const std::vector<uint8_t>& bytes, size_t& at, size_t end)
{
    // The caller must ensure that at is below end, because the lead byte is read unchecked.
    // Example: E2 96 88 has two extra bytes; the lead leaves 2, then 2 << 6 | 16h = 96h, and 96h
    // << 6 | 08h = 2588h.
    uint8_t lead = bytes[at++];
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    uint32_t point = lead & (0x7F >> extra);
    // The test against end stops a sequence cut off by the end of the file from reading beyond the
    // buffer.
    for (int i = 0; i < extra && at < end; i++)
        point = point << 6 | (bytes[at++] & 0x3F);
    return point;
}

void putPixel(std::vector<uint8_t>& rgb, int x, int y, uint32_t colour)
{
    size_t at = ((size_t)y * pictureColumns * glyphWidth + x) * 3;
    rgb[at] = (uint8_t)(colour >> 16);
    rgb[at + 1] = (uint8_t)(colour >> 8);
    rgb[at + 2] = (uint8_t)colour;
}

}  // namespace

int readScreenDump(const std::string& path, ScreenCells& screen, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = path + ": cannot be read";
        return 0;
    }
    // One byte more than the longest valid dump, so that an overlong file yields 4003 and is
    // rejected instead of passing as 4002.
    uint8_t bytes[4003];
    size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    if (got != 4000 && got != 4002) {
        error = path + ": a screen dump has 4000 or 4002 bytes, this one " + std::to_string(got);
        return 0;
    }
    for (int i = 0; i < pictureColumns * pictureRows; i++)
        screen.cells[i] = (uint16_t)(bytes[2 * i] | bytes[2 * i + 1] << 8);
    // The cursor stays off unless both stored bytes lie on the screen; a row of FFh fails the
    // range test and so needs no case of its own.
    screen.cursorRow = -1;
    if (got == 4002 && bytes[4000] < pictureRows && bytes[4001] < pictureColumns) {
        screen.cursorRow = bytes[4000];
        screen.cursorColumn = bytes[4001];
    }
    return 1;
}

int writeScreenDump(const std::string& path, const ScreenCells& screen)
{
    uint8_t bytes[4002];
    for (int i = 0; i < pictureColumns * pictureRows; i++) {
        bytes[2 * i] = (uint8_t)screen.cells[i];
        bytes[2 * i + 1] = (uint8_t)(screen.cells[i] >> 8);
    }
    // Any negative row becomes FFh, which readScreenDump turns back into -1. The two cursor bytes
    // are written even when there is no cursor.
    bytes[4000] = screen.cursorRow < 0 ? 0xFF : (uint8_t)screen.cursorRow;
    bytes[4001] = (uint8_t)screen.cursorColumn;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    int ok = std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
    // fclose comes first in the condition so the file is closed even after a short write, and its
    // result counts because buffered data may fail only then.
    return std::fclose(file) == 0 && ok;
}

// Both header forms are reduced to the same set of variables, so the size checks and the glyph
// selection are shared. The font argument is written only in the final loop, so a failed load
// leaves it as it was.
int loadConsoleFont(const std::string& path, ConsoleFont& font, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!readWholeFont(path, bytes) || bytes.size() < 4) {
        error = path + ": cannot be read as a font";
        return 0;
    }
    size_t glyphStart, glyphCount, glyphBytes, height, width, tableStart;
    bool hasTable, utf8Table;
    if (bytes[0] == 0x36 && bytes[1] == 0x04) {
        uint8_t mode = bytes[2];
        glyphStart = 4;
        glyphCount = mode & 1 ? 512 : 256;
        // Glyphs here are 8 pixels wide, one byte per row, so the height is also the glyph's size
        // in bytes.
        height = glyphBytes = bytes[3];
        width = 8;
        hasTable = (mode & 6) != 0;
        utf8Table = false;
    } else if (bytes.size() >= 32 && bytes[0] == 0x72 && bytes[1] == 0xB5 && bytes[2] == 0x4A &&
               bytes[3] == 0x86) {
        // Reads a little-endian 32-bit header field. The 32-byte minimum tested above covers the
        // last one, at offset 28.
        auto word = [&](size_t at) {
            return (size_t)bytes[at] | (size_t)bytes[at + 1] << 8 | (size_t)bytes[at + 2] << 16 |
                   (size_t)bytes[at + 3] << 24;
        };
        glyphStart = word(8);
        hasTable = (word(12) & 1) != 0;
        glyphCount = word(16);
        glyphBytes = word(20);
        height = word(24);
        width = word(28);
        utf8Table = true;
    } else {
        error = path + ": not a PSF console font";
        return 0;
    }
    // The final copy takes exactly 16 bytes per glyph, so any other geometry has to be refused
    // here.
    if (width != glyphWidth || height != glyphHeight || glyphBytes != glyphHeight) {
        error = path + ": the glyphs are " + std::to_string(width) + " x " + std::to_string(height) +
                ", not 8 x 16";
        return 0;
    }
    tableStart = glyphStart + glyphCount * glyphBytes;
    // Without a table the character code itself is the glyph number, so at least 256 glyphs must
    // exist. For a 256-glyph font with the 4-byte header, the glyphs end at 4 + 256 * 16 = 4100.
    if (tableStart > bytes.size() || (!hasTable && glyphCount < 256)) {
        error = path + ": the font file is cut short";
        return 0;
    }

    // Unicode code point -> glyph; the first glyph that names a code point keeps it.
    std::map<uint32_t, size_t> glyphOf;
    if (hasTable) {
        size_t at = tableStart, glyph = 0;
        bool inSequence = false;
        while (glyph < glyphCount && at < bytes.size()) {
            uint32_t point;
            if (utf8Table) {
                uint8_t b = bytes[at];
                // FFh and FEh never occur in UTF-8, so they are tested before decoding. Mapping
                // them to FFFFh and FFFEh lets both table forms share the code below.
                if (b == 0xFF || b == 0xFE) {
                    at++;
                    point = b == 0xFF ? 0xFFFF : 0xFFFE;
                } else {
                    point = decodeUtf8(bytes, at, bytes.size());
                }
            } else {
                // A lone last byte cannot form a 16-bit entry, so it ends the table.
                if (at + 1 >= bytes.size())
                    break;
                point = (uint32_t)(bytes[at] | bytes[at + 1] << 8);
                at += 2;
            }
            if (point == 0xFFFF) {
                // The terminator closes one glyph's list, so the glyph number is simply the count
                // of terminators passed, even for an empty list.
                glyph++;
                inSequence = false;
            } else if (point == 0xFFFE) {
                inSequence = true;  // combining sequences are not single characters
            } else if (!inSequence) {
                glyphOf.emplace(point, glyph);
            }
        }
    }
    for (unsigned code = 0; code < 256; code++) {
        size_t glyph = code;
        if (hasTable) {
            uint32_t point = unicodeOf(code);
            auto found = glyphOf.find(point);
            // Once found is set, the remaining pairs change nothing. A character still missing
            // falls back to U+FFFD, then to the question mark, then to glyph 0.
            for (const auto& alike : lookAlikes)
                if (found == glyphOf.end() && alike.first == point)
                    found = glyphOf.find(alike.second);
            if (found == glyphOf.end())
                found = glyphOf.find(0xFFFD);
            if (found == glyphOf.end())
                found = glyphOf.find('?');
            glyph = found == glyphOf.end() ? 0 : found->second;
        }
        // The earlier check of tableStart against the file size keeps this read inside bytes for
        // any glyph number below glyphCount.
        std::memcpy(font.glyphs[code], &bytes[glyphStart + glyph * glyphBytes], glyphHeight);
    }
    return 1;
}

std::vector<uint8_t> renderScreen(const ScreenCells& screen, const ConsoleFont& font)
{
    std::vector<uint8_t> rgb((size_t)pictureColumns * glyphWidth * pictureRows * glyphHeight * 3);
    for (int row = 0; row < pictureRows; row++)
        for (int column = 0; column < pictureColumns; column++) {
            uint16_t cell = screen.cells[row * pictureColumns + column];
            uint8_t attribute = (uint8_t)(cell >> 8);
            uint32_t foreground = textColours[attribute & 0x0F];
            // The mask drops the blink bit: attributes 1Fh and 9Fh both give background 1 with
            // foreground 15.
            uint32_t background = textColours[(attribute >> 4) & 0x07];
            const uint8_t* glyph = font.glyphs[cell & 0xFF];
            // A cursor row of -1 matches no row, so no separate test for a hidden cursor is
            // needed.
            bool cursorHere = row == screen.cursorRow && column == screen.cursorColumn;
            for (int y = 0; y < glyphHeight; y++)
                for (int x = 0; x < glyphWidth; x++) {
                    bool lit = (glyph[y] >> (7 - x)) & 1;
                    // Rows 14 and 15 of the cell take the foreground colour whatever the glyph has
                    // there.
                    if (cursorHere && y >= glyphHeight - 2)
                        lit = true;
                    putPixel(rgb, column * glyphWidth + x, row * glyphHeight + y,
                             lit ? foreground : background);
                }
        }
    return rgb;
}
