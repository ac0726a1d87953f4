#include "table/command_line.h"

namespace {
struct ModeLetter {
    char letter;
    AccessMode mode;
};

const ModeLetter modeLetters[] = {
    {'W', modeWrite}, {'R', modeRead}, {'S', modeSystem}, {'H', modeHidden}, {'I', modeIgnore},
};

char upperCase(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }
}  // namespace

RunWay chooseRunWay(int argc, char** argv)
{
    if (argc < 2)
        return runWayEditor;
    // An empty first argument has no second character to look at.
    const char* first = argv[1];
    if (first[0] != 0 && first[1] == '?')
        return runWayUsage;
    if ((first[0] == '/' || first[0] == '-') && upperCase(first[1]) == 'L' && first[2] == 0)
        return runWayList;
    return runWayInstall;
}

int16_t startRowOfLetter(int16_t letterIndex) { return (int16_t)(letterIndex < 2 ? 2 * letterIndex : 3 * letterIndex); }

int applyDriveArgument(IntervalTable& table, const char* argument)
{
    // The separator is never looked at, so the length test must not stop at it.
    if (argument[0] == 0 || argument[1] == 0 || argument[2] == 0)
        return 0;
    char letter = upperCase(argument[0]);
    if (letter < 'A' || letter > 'Z')
        return 0;
    char modeLetter = upperCase(argument[2]);
    for (const ModeLetter& known : modeLetters) {
        if (known.letter == modeLetter) {
            table.applyMode(startRowOfLetter((int16_t)(letter - 'A')), (int16_t)known.mode);
            return 1;
        }
    }
    return 0;
}
