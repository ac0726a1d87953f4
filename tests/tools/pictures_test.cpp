// The picture commands. A screen of known cells, rendered by the built render_screen, must come out
// pixel for pixel as the console font's glyphs in the VGA text colours. The font and the PNG are
// read here on their own, without the renderer's code. The editor's pictures show its real screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

const char* fontPath = "/usr/share/consolefonts/FullCyrSlav-VGA16.psf.gz";

// A folder of its own for each test, removed afterwards: test runs may go on side by side, in
// one build or several.
struct ScratchFolder {
    std::string path;
    ScratchFolder()
    {
        char pattern[] = "/tmp/pictures-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "";
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
};

std::vector<uint8_t> readGzip(const std::string& path)
{
    std::vector<uint8_t> bytes;
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    uint8_t chunk[4096];
    int got;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    gzclose(file);
    return bytes;
}

// The font's 16-byte glyph for a Unicode code point (PSF1 with its Unicode table).
struct Psf1Font {
    std::vector<uint8_t> bytes;
    std::map<uint32_t, size_t> glyphOf;

    explicit Psf1Font(const std::string& path) : bytes(readGzip(path))
    {
        if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04 || bytes[3] != 16)
            return;
        size_t count = bytes[2] & 1 ? 512 : 256;
        size_t at = 4 + count * 16, glyph = 0;
        bool sequence = false;
        while (glyph < count && at + 1 < bytes.size()) {
            uint32_t u = bytes[at] | bytes[at + 1] << 8;
            at += 2;
            if (u == 0xFFFF)
                glyph++, sequence = false;
            else if (u == 0xFFFE)
                sequence = true;
            else if (!sequence)
                glyphOf.emplace(u, glyph);
        }
    }
    const uint8_t* glyph(uint32_t point) const
    {
        auto found = glyphOf.find(point);
        return found == glyphOf.end() ? nullptr : &bytes[4 + found->second * 16];
    }
};

const uint32_t vgaColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

uint32_t bigEndian(const std::vector<uint8_t>& b, size_t at)
{
    return (uint32_t)b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// Width, height and RGB pixels of an 8-bit RGB PNG without interlace.
int readPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || !std::equal(signature, signature + 8, b.begin()))
        return 0;
    std::vector<uint8_t> packed;
    for (size_t at = 8; at + 12 <= b.size();) {
        uint32_t length = bigEndian(b, at);
        std::string type(b.begin() + at + 4, b.begin() + at + 8);
        if (at + 12 + length > b.size())
            return 0;
        uint32_t crc = (uint32_t)crc32(0, &b[at + 4], length + 4);
        if (crc != bigEndian(b, at + 8 + length))
            return 0;
        if (type == "IHDR") {
            width = (int)bigEndian(b, at + 8);
            height = (int)bigEndian(b, at + 12);
            if (b[at + 16] != 8 || b[at + 17] != 2 || b[at + 20] != 0)
                return 0;
        } else if (type == "IDAT") {
            packed.insert(packed.end(), b.begin() + at + 8, b.begin() + at + 8 + length);
        }
        at += 12 + length;
    }
    std::vector<uint8_t> raw((size_t)height * (width * 3 + 1));
    uLongf rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, packed.data(), packed.size()) != Z_OK || rawSize != raw.size())
        return 0;
    rgb.clear();
    for (int y = 0; y < height; y++) {
        const uint8_t* line = &raw[(size_t)y * (width * 3 + 1)];
        if (line[0] != 0)  // the renderer writes unfiltered lines
            return 0;
        rgb.insert(rgb.end(), line + 1, line + 1 + width * 3);
    }
    return 1;
}

struct KnownCell {
    int row, column;
    uint8_t character, attribute;
    uint32_t unicode;  // what the character looks like; 0 for a blank cell
    uint32_t foreground, background;
};

}  // namespace

TEST(RenderScreen, PixelsAreTheFontsGlyphsInTheTextColours)
{
    Psf1Font font(fontPath);
    ASSERT_FALSE(font.glyphOf.empty()) << fontPath;

    // Latin, Cyrillic, box drawing, blocks, a blinking attribute and a 00h cell, each in its colours.
    const KnownCell known[] = {
        {0, 0, 0x41, 0x1E, 'A', 0xFFFF55, 0x0000AA},
        {1, 5, 0x80, 0x70, 0x0410, 0x000000, 0xAAAAAA},      // А
        {2, 6, 0xEF, 0x3F, 0x044F, 0xFFFFFF, 0x00AAAA},      // я
        {12, 40, 0xCD, 0x3F, 0x2550, 0xFFFFFF, 0x00AAAA},    // ═
        {13, 40, 0xBA, 0x0B, 0x2551, 0x55FFFF, 0x000000},    // ║
        {5, 10, 0xDF, 0x9A, 0x2580, 0x55FF55, 0x0000AA},     // ▀ with the blink bit
        {6, 10, 0xDC, 0x7E, 0x2584, 0xFFFF55, 0xAAAAAA},     // ▄
        {24, 79, 0xDB, 0x0C, 0x2588, 0xFF5555, 0x000000},    // █
        {7, 7, 0x00, 0x4F, 0, 0xFFFFFF, 0xAA0000},
        {9, 0, 0xFC, 0x07, 0x2116, 0xAAAAAA, 0x000000},      // №
    };
    std::vector<uint8_t> dump(4002);
    for (int i = 0; i < 2000; i++)
        dump[2 * i] = ' ', dump[2 * i + 1] = 0x07;
    for (const KnownCell& k : known) {
        dump[2 * (k.row * 80 + k.column)] = k.character;
        dump[2 * (k.row * 80 + k.column) + 1] = k.attribute;
    }
    dump[4000] = 20, dump[4001] = 3;  // the cursor

    ScratchFolder scratch;
    const std::string& dir = scratch.path;
    std::string dumpPath = dir + "/known_screen.bin", pngPath = dir + "/known_screen.png";
    std::remove(pngPath.c_str());
    {
        std::ofstream out(dumpPath, std::ios::binary);
        out.write((const char*)dump.data(), (std::streamsize)dump.size());
    }
    std::string command = std::string(RENDER_SCREEN) + " '" + dumpPath + "' '" + pngPath + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(readPng(pngPath, width, height, rgb));
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 400);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &rgb[((size_t)y * 640 + x) * 3];
        return (uint32_t)p[0] << 16 | p[1] << 8 | p[2];
    };

    const uint8_t* space = font.glyph(' ');
    ASSERT_NE(space, nullptr);
    int mismatches = 0;
    for (int row = 0; row < 25; row++)
        for (int column = 0; column < 80; column++) {
            KnownCell expected = {row, column, ' ', 0x07, ' ', 0xAAAAAA, 0x000000};
            for (const KnownCell& k : known)
                if (k.row == row && k.column == column)
                    expected = k;
            const uint8_t* glyph = expected.unicode ? font.glyph(expected.unicode) : nullptr;
            ASSERT_TRUE(glyph || !expected.unicode) << "the font lacks U+" << std::hex << expected.unicode;
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 8; x++) {
                    bool lit = glyph && (glyph[y] >> (7 - x) & 1);
                    if (row == 20 && column == 3 && y >= 14)
                        lit = true;  // the underline cursor
                    uint32_t want = lit ? expected.foreground : expected.background;
                    if (pixel(column * 8 + x, row * 16 + y) != want && mismatches++ < 5)
                        ADD_FAILURE() << "cell " << row << "," << column << " pixel " << x << "," << y
                                      << ": " << std::hex << pixel(column * 8 + x, row * 16 + y)
                                      << " instead of " << want;
                }
        }
    EXPECT_EQ(mismatches, 0);

    // The glyphs differ from each other, so a renderer that drew the wrong one would be caught.
    EXPECT_NE(std::vector<uint8_t>(font.glyph(0x2580), font.glyph(0x2580) + 16),
              std::vector<uint8_t>(font.glyph(0x2584), font.glyph(0x2584) + 16));
    EXPECT_NE(std::vector<uint8_t>(font.glyph(0x0410), font.glyph(0x0410) + 16),
              std::vector<uint8_t>(font.glyph(0x044F), font.glyph(0x044F) + 16));
}

TEST(RenderScreen, RefusesADumpOfTheWrongSize)
{
    ScratchFolder scratch;
    const std::string& dir = scratch.path;
    std::string dumpPath = dir + "/short_screen.bin", pngPath = dir + "/short_screen.png";
    std::remove(pngPath.c_str());
    {
        std::ofstream out(dumpPath, std::ios::binary);
        out << std::string(3999, ' ');
    }
    std::string command = std::string(RENDER_SCREEN) + " '" + dumpPath + "' '" + pngPath + "' 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_FALSE(std::ifstream(pngPath).good());
}

namespace {
// Renders a dump of the given cells (the rest blank in 07h, no cursor) with a font file; the pixel
// rows of cell 0..count-1 on screen row 0 as bit patterns, 16 bytes per cell, lit = foreground.
std::vector<uint8_t> renderedRows(const std::vector<uint8_t>& font, const std::vector<uint8_t>& characters)
{
    ScratchFolder scratch;
    const std::string& dir = scratch.path;
    std::string fontPath = dir + "/test_font.psf", dumpPath = dir + "/font_screen.bin",
                pngPath = dir + "/font_screen.png";
    std::ofstream(fontPath, std::ios::binary).write((const char*)font.data(), (std::streamsize)font.size());
    std::vector<uint8_t> dump(4000);
    for (int i = 0; i < 2000; i++)
        dump[2 * i] = ' ', dump[2 * i + 1] = 0x07;
    for (size_t i = 0; i < characters.size(); i++)
        dump[2 * i] = characters[i];
    std::ofstream(dumpPath, std::ios::binary).write((const char*)dump.data(), (std::streamsize)dump.size());
    std::remove(pngPath.c_str());
    std::string command = std::string(RENDER_SCREEN) + " '" + dumpPath + "' '" + pngPath + "' --font '" + fontPath + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb, rows;
    if (!readPng(pngPath, width, height, rgb))
        return rows;
    for (size_t cell = 0; cell < characters.size(); cell++)
        for (int y = 0; y < 16; y++) {
            uint8_t bits = 0;
            for (int x = 0; x < 8; x++)
                bits = (uint8_t)(bits << 1 | (rgb[((size_t)y * 640 + cell * 8 + x) * 3] == 0xAA));
            rows.push_back(bits);
        }
    return rows;
}

void putLittle32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b.push_back((uint8_t)(v >> (8 * i)));
}
}  // namespace

TEST(RenderScreen, PicksPsf2GlyphsByTheirUnicodeTable)
{
    // Four glyphs, each row of glyph g the byte patterns[g]: '?' (also named U+0020), 'A', 'Я',
    // and '█', which also stands for the two-character sequence B + accent (sequences follow the
    // single characters, each after FEh).
    const uint8_t patterns[4] = {0x81, 0xF0, 0x0F, 0xFF};
    std::vector<uint8_t> font = {0x72, 0xB5, 0x4A, 0x86};
    for (uint32_t v : {0u, 32u, 1u, 4u, 16u, 16u, 8u})  // version, header size, flags, count, size, height, width
        putLittle32(font, v);
    for (uint8_t p : patterns)
        font.insert(font.end(), 16, p);
    const std::vector<std::vector<uint8_t>> table = {
        {'?', ' '},
        {'A'},
        {0xD0, 0xAF},                                           // Я in UTF-8
        {0xE2, 0x96, 0x88, 0xFE, 'B', 0xCC, 0x81},              // █, then the sequence
    };
    for (const auto& entry : table) {
        font.insert(font.end(), entry.begin(), entry.end());
        font.push_back(0xFF);
    }
    // 'A', code page 866 9Fh (Я), DBh (█), 'B' (only inside a sequence: the '?' glyph), a blank.
    std::vector<uint8_t> rows = renderedRows(font, {'A', 0x9F, 0xDB, 'B', ' '});
    ASSERT_EQ(rows.size(), 5u * 16);
    const uint8_t expected[5] = {0xF0, 0x0F, 0xFF, 0x81, 0x81};
    for (int cell = 0; cell < 5; cell++)
        for (int y = 0; y < 16; y++)
            EXPECT_EQ(rows[cell * 16 + y], expected[cell]) << "cell " << cell << " row " << y;
}

TEST(RenderScreen, TakesAFontWithoutUnicodeTableInCodePageOrder)
{
    // PSF1, 256 glyphs of 16 rows, no table: glyph c has row y = c ^ y.
    std::vector<uint8_t> font = {0x36, 0x04, 0x00, 16};
    for (int c = 0; c < 256; c++)
        for (int y = 0; y < 16; y++)
            font.push_back((uint8_t)(c ^ y));
    const std::vector<uint8_t> characters = {0x00, 0x41, 0x80, 0xB0, 0xDB, 0xFF};
    std::vector<uint8_t> rows = renderedRows(font, characters);
    ASSERT_EQ(rows.size(), characters.size() * 16);
    for (size_t cell = 0; cell < characters.size(); cell++)
        for (int y = 0; y < 16; y++)
            EXPECT_EQ(rows[cell * 16 + y], (uint8_t)(characters[cell] ^ y)) << "cell " << cell << " row " << y;
}

TEST(EditorPictures, ShowTheEditorsOwnScreenOnTheSampleDisk)
{
    Psf1Font font(fontPath);
    ASSERT_FALSE(font.glyphOf.empty()) << fontPath;
    ScratchFolder scratch;
    const std::string& dir = scratch.path;
    std::string command = std::string(EDITOR_PICTURES) + " '" +
                          SAMPLE_DISK + "' '" + dir + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : {"editor", "mode_cell", "detail_view", "help_page", "save_dialog"}) {
        int width = 0, height = 0;
        std::vector<uint8_t> rgb;
        EXPECT_TRUE(readPng(dir + "/" + name + ".png", width, height, rgb)) << name;
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 400);
    }

    // On the first picture: the logo text " Kolvex " white on light grey at screen row 2 from
    // column 65, and the key name "F1" brown on cyan at row 1, column 1.
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(readPng(dir + "/editor.png", width, height, rgb));
    struct Text {
        int row, column;
        std::string text;
        uint32_t foreground, background;
    };
    for (const Text& t : {Text{2, 65, " Kolvex ", 0xFFFFFF, 0xAAAAAA}, Text{1, 1, "F1", 0xAA5500, 0x00AAAA}})
        for (size_t i = 0; i < t.text.size(); i++) {
            const uint8_t* glyph = font.glyph((uint8_t)t.text[i]);
            ASSERT_NE(glyph, nullptr);
            int column = t.column + (int)i;
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 8; x++) {
                    const uint8_t* p = &rgb[((size_t)(t.row * 16 + y) * 640 + column * 8 + x) * 3];
                    uint32_t got = (uint32_t)p[0] << 16 | p[1] << 8 | p[2];
                    ASSERT_EQ(got, (glyph[y] >> (7 - x) & 1) ? t.foreground : t.background)
                        << t.text << " character " << i << " pixel " << x << "," << y;
                }
        }
}
