// Expected screen regions for the unit tests, kept as readable text files: text rows in UTF-8 and
// attribute rows of one letter per cell, decoded through the file's legend. The screen under test
// is read back in the same form, so a mismatch shows as a readable difference.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ScreenRegion {
    int column = 0;
    int row = 0;
    std::vector<std::string> text;        // UTF-8, one string per screen row
    std::vector<std::string> attributes;  // legend letters, one per cell
};

struct ScreenFixtures {
    std::map<char, uint8_t> legend;
    std::map<std::string, ScreenRegion> regions;

    // The fixture file of that name under tests/unit/fixtures/; fails the test on a bad file.
    static ScreenFixtures load(const std::string& name);
    const ScreenRegion& region(const std::string& name) const;

    // The expected region, and the same cells as they stand on the screen now, in one printable form.
    std::string expected(const std::string& name) const;
    std::string actual(const std::string& name) const;
    // Any rectangle of the screen in the same form.
    std::string screenAt(int column, int row, int width, int height) const;
};

// The screen's cells, read through the platform's text memory.
uint8_t screenCharacter(int column, int row);
uint8_t screenAttribute(int column, int row);
// One screen row from the column on, decoded from code page 866 into UTF-8.
std::string screenText(int column, int row, int width);
// Fills the whole screen with one character in one attribute.
void fillScreen(uint8_t character, uint8_t attribute);
