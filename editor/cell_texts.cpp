#include "editor/cell_texts.h"

#include "editor/table_view.h"

namespace {

enum { cellTextLength = 5 };

// Kind/letter labels by RowKind; a data row's letter goes into the third position.
const char* const kindLabels[8] = {"     ", " MBR ", "PART ", " BOOT", "EXTND", "?????", "?????", "?????"};
enum { letterPosition = 2 };
// Data rows that stand for no DOS drive: a partition DOS gives no letter, and a disk's area
// beyond cylinder 1023.
const char noLetterLabel[] = "  -  ";
const char pastLimitLabel[] = ">1023";

// Mode texts by AccessMode.
const char* const modeTexts[] = {"Write", " Read", " Sys ", "Hiden", "Ignor"};
enum { modeCount = sizeof(modeTexts) / sizeof(modeTexts[0]) };

struct DriveText {
    uint16_t drive;
    const char* text;
};
const DriveText driveTexts[] = {
    {0x00, "  A  "},
    {0x01, "  B  "},
    {0x80, " HD0 "},
    {0x81, " HD1 "},
};
enum { hardDiskBit = 0x80 };

// Writes the decimal digits of value at text, returns the position after the last digit.
char* putDecimal(char* text, uint16_t value)
{
    char digits[cellTextLength];
    int count = 0;
    do {
        digits[count++] = (char)('0' + value % 10);
        value = (uint16_t)(value / 10);
    } while (value != 0);
    while (count > 0)
        *text++ = digits[--count];
    return text;
}

// Cells write at the list window's cursor in its text attribute.
void show(const char* text) { workingTable.listWindow.print(text, 0); }

}  // namespace

void drawLetterCell(const LetterCell& cell)
{
    char text[cellTextLength + 1];
    uint8_t letter = (uint8_t)(cell.stored >> 3);
    const char* label = kindLabels[cell.stored & 7];
    if ((cell.stored & 7) == kindData && letter == noLetter)
        label = noLetterLabel;
    if ((cell.stored & 7) == kindData && letter == pastLimitLetter)
        label = pastLimitLabel;
    for (int i = 0; i <= cellTextLength; ++i)
        text[i] = label[i];
    if (label == kindLabels[kindData])
        text[letterPosition] = (char)('A' + letter);
    show(text);
}

void drawNumberCell(const NumberCell& cell)
{
    char text[cellTextLength + 1];
    char* end = putDecimal(text, cell.stored);
    while (end < text + cellTextLength)
        *end++ = ' ';
    *end = 0;
    show(text);
}

void drawModeCell(const ModeCell& cell)
{
    if (cell.stored < modeCount)
        show(modeTexts[cell.stored]);
}

void drawDriveCell(const DriveCell& cell)
{
    for (const DriveText& known : driveTexts) {
        if (known.drive == cell.stored) {
            show(known.text);
            return;
        }
    }
    // Other drives write only their own characters; the rest of the cell stays as it was.
    char text[cellTextLength + 1];
    char* end = text;
    if (cell.stored & hardDiskBit) {
        *end++ = 'H';
        *end++ = 'D';
        end = putDecimal(end, (uint16_t)(cell.stored & 0x7F));
    } else {
        end = putDecimal(end, cell.stored);
    }
    *end = 0;
    show(text);
}
