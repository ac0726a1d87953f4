#include "tests/unit/screen_fixture.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <fstream>
#include <sstream>

#include "screen/bios_dos.h"

namespace {

std::string fixtureDirectory()
{
    std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/fixtures/";
}

// Code page 866 to UTF-8 through the C library's converter, independent of the program's tables.
std::string decodeCp866(const std::string& bytes)
{
    iconv_t converter = iconv_open("UTF-8", "CP866");
    if (converter == (iconv_t)-1)
        return "<no CP866 converter>";
    std::string in = bytes;
    std::string out(in.size() * 4, '\0');
    char* inPointer = in.data();
    size_t inLeft = in.size();
    char* outPointer = out.data();
    size_t outLeft = out.size();
    iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    out.resize(out.size() - outLeft);
    return out;
}

// Cells in a UTF-8 row: one per code point.
size_t cellCount(const std::string& text)
{
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

std::string joinRegion(const std::vector<std::string>& text, const std::vector<std::string>& attributes)
{
    std::string out;
    for (const std::string& line : text)
        out += "|" + line + "|\n";
    out += "attributes\n";
    for (const std::string& line : attributes)
        out += "|" + line + "|\n";
    return out;
}

}  // namespace

uint8_t screenCharacter(int column, int row) { return textMemoryRead((uint16_t)(row * 80 + column)) & 0xFF; }

uint8_t screenAttribute(int column, int row) { return textMemoryRead((uint16_t)(row * 80 + column)) >> 8; }

std::string screenText(int column, int row, int width)
{
    std::string bytes;
    for (int i = 0; i < width; ++i)
        bytes += (char)screenCharacter(column + i, row);
    return decodeCp866(bytes);
}

void fillScreen(uint8_t character, uint8_t attribute)
{
    for (uint16_t cell = 0; cell < 80 * 25; ++cell)
        textMemoryWrite(cell, (uint16_t)(attribute << 8 | character));
}

ScreenFixtures ScreenFixtures::load(const std::string& name)
{
    ScreenFixtures fixtures;
    std::ifstream file(fixtureDirectory() + name);
    EXPECT_TRUE(file.good()) << "no fixture " << name;
    std::string line;
    ScreenRegion* current = nullptr;
    bool inAttributes = false;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "legend") {
            std::string letter, hex;
            while (words >> letter >> hex)
                fixtures.legend[letter[0]] = (uint8_t)std::stoi(hex, nullptr, 16);
        } else if (word == "screen") {
            std::string regionName;
            ScreenRegion region;
            words >> regionName >> region.column >> region.row;
            current = &(fixtures.regions[regionName] = region);
            inAttributes = false;
        } else if (word == "attributes") {
            inAttributes = true;
        } else if (word == "end") {
            EXPECT_TRUE(current && current->text.size() == current->attributes.size()) << name << ": " << line;
            current = nullptr;
        } else if (current && line.size() >= 2 && line.front() == '|' && line.back() == '|') {
            (inAttributes ? current->attributes : current->text).push_back(line.substr(1, line.size() - 2));
        } else {
            ADD_FAILURE() << name << ": unreadable line \"" << line << "\"";
        }
    }
    return fixtures;
}

const ScreenRegion& ScreenFixtures::region(const std::string& name) const
{
    static const ScreenRegion none;
    auto found = regions.find(name);
    EXPECT_NE(found, regions.end()) << "no screen " << name;
    return found == regions.end() ? none : found->second;
}

std::string ScreenFixtures::expected(const std::string& name) const
{
    const ScreenRegion& r = region(name);
    return joinRegion(r.text, r.attributes);
}

std::string ScreenFixtures::actual(const std::string& name) const
{
    const ScreenRegion& r = region(name);
    int width = r.text.empty() ? 0 : (int)cellCount(r.text[0]);
    return screenAt(r.column, r.row, width, (int)r.text.size());
}

std::string ScreenFixtures::screenAt(int column, int row, int width, int height) const
{
    std::vector<std::string> text, attributes;
    for (int y = row; y < row + height; ++y) {
        text.push_back(screenText(column, y, width));
        std::string letters;
        for (int x = column; x < column + width; ++x) {
            char letter = '?';
            for (const auto& entry : legend)
                if (entry.second == screenAttribute(x, y))
                    letter = entry.first;
            letters += letter;
        }
        attributes.push_back(letters);
    }
    return joinRegion(text, attributes);
}
