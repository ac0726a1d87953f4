// The interactive half of the cells' edit: the letter and digits dialogs, the mode and drive keys.
// Keys are compared as whole codes (scan code and character), so keypad digits and letters of
// another keyboard layout are not taken for the keys of the main block.
#include "editor/cell_editors.h"

#include "screen/keyboard.h"
#include "screen/text_window.h"

namespace {

enum : uint8_t {
    dialogAttribute = 0x3F,   // white on cyan: frame and fill
    promptAttribute = 0x38,   // dark grey on cyan
    fieldAttribute = 0x6F,    // white on brown
    refusalAttribute = 0x74,  // red on light grey
};

enum { dialogLeft = 30, dialogTop = 10, dialogWidth = 30, fieldColumn = 20 };

// Letters A to X name logical disks; Y and Z (and higher numbers) are refused.
enum { letterLimit = 24 };

const char letterPrompt[] = "Enter letter of dick\nor ones number\n( A = 0 )";
const char letterRefusal[] = "   This disk not acsessible  ";
const char digitsPrompt[] = "Enter digits\nbeg. number ";
const char digitsRefusal[] = "This cylinder not acsessible ";

inline uint8_t characterOf(KeyCode key) { return (uint8_t)(key & 0xFF); }
inline int isDigit(uint8_t c) { return c >= '0' && c <= '9'; }
inline int isCapital(uint8_t c) { return c >= 'A' && c <= 'Z'; }
inline int isSmall(uint8_t c) { return c >= 'a' && c <= 'z'; }

// A dialog's entry as typed: leading blanks skipped, digits up to the first other character,
// no digits at all read as 0. Five digits at most, so the sum stays far below 2^32.
uint32_t readDecimal(const char* field, int length)
{
    int i = 0;
    while (i < length && field[i] == ' ')
        ++i;
    uint32_t number = 0;
    for (; i < length && isDigit((uint8_t)field[i]); ++i)
        number = number * 10 + (uint32_t)(field[i] - '0');
    return number;
}

// Five characters: the number left-aligned, filled with blanks.
void formatNumber(uint16_t number, char field[5])
{
    char digits[5];
    int count = 0;
    do {
        digits[count++] = (char)('0' + number % 10);
        number = (uint16_t)(number / 10);
    } while (number != 0);
    for (int i = 0; i < 5; ++i)
        field[i] = i < count ? digits[count - 1 - i] : ' ';
}

void showField(TextWindow& dialog, const char* field, int position)
{
    dialog.setCursor(fieldColumn, 0, 0);
    dialog.print(field, fieldAttribute);
    dialog.setCursor((uint8_t)(fieldColumn + position), 0, 0);
}

void showPrompt(TextWindow& dialog, const char* prompt)
{
    dialog.drawFrame(frameDouble);
    dialog.setCursor(0, 0, 0);
    dialog.print(prompt, promptAttribute);
}

// The refusal stands on the dialog's third line until any key is pressed.
void refuse(TextWindow& dialog, const char* message)
{
    dialog.setCursor(0, 2, 0);
    dialog.print(message, refusalAttribute);
    readKey();
}

// Deletes the character at position: the rest moves left, a blank enters at the end.
void deleteAt(char* field, int length, int position)
{
    for (int i = position; i < length - 1; ++i)
        field[i] = field[i + 1];
    field[length - 1] = ' ';
}

}  // namespace

int editLetterCell(LetterCell& cell)
{
    TextWindow dialog;
    dialog.open(dialogLeft, dialogTop, dialogWidth, 3, frameDouble, dialogAttribute, 0);
    for (;;) {
        showPrompt(dialog, letterPrompt);
        char field[3] = {(char)('A' + (cell.stored >> 3)), ' ', 0};
        int position = 0;
        showField(dialog, field, position);
        KeyCode key;
        while ((key = readKey()) != keyEnter && key != keyEscape) {
            if (position > 1)
                position = 1;
            if (position < 0)
                position = 0;
            uint8_t c = characterOf(key);
            if (key == keyBackspace) {
                if (position == 1) {
                    field[0] = field[1];
                    field[1] = ' ';
                    position = 0;
                }
            } else if (key == keySpace) {
                field[position] = ' ';
            } else if (key == keyLeft) {
                position = 0;
            } else if (key == keyRight) {
                position = 1;
            } else if (isCapital(c) || isDigit(c) || isSmall(c)) {
                field[position] = (char)(isSmall(c) ? c - 'a' + 'A' : c);
                ++position;
            }
            showField(dialog, field, position);
        }
        if (key == keyEscape) {
            dialog.close();
            return 0;
        }
        uint32_t index = isCapital((uint8_t)field[0]) ? (uint32_t)(field[0] - 'A') : readDecimal(field, 2);
        if (index < letterLimit) {
            cell.stored = (uint8_t)((index << 3) | (cell.stored & 7));
            dialog.close();
            return 1;
        }
        refuse(dialog, letterRefusal);
    }
}

int editNumberCell(NumberCell& cell)
{
    TextWindow dialog;
    dialog.open(dialogLeft, dialogTop, dialogWidth, 2, frameDouble, dialogAttribute, 0);
    for (;;) {
        showPrompt(dialog, digitsPrompt);
        char field[6];
        formatNumber(cell.stored, field);
        field[5] = 0;
        int position = 0;
        showField(dialog, field, position);
        KeyCode key;
        while ((key = readKey()) != keyEnter && key != keyEscape) {
            uint8_t c = characterOf(key);
            if (key == keyBackspace) {
                if (--position >= 0)
                    deleteAt(field, 5, position);
            } else if (key == keyLeft) {
                --position;
            } else if (key == keyRight) {
                ++position;
            } else if (key == keyDelete) {
                deleteAt(field, 5, position);
            } else if (isDigit(c)) {
                field[position] = (char)c;
                ++position;
            }
            if (position < 0)
                position = 0;
            if (position > 4)
                position = 4;
            showField(dialog, field, position);
        }
        if (key == keyEscape) {
            dialog.close();
            cell.edit(0);
            return 0;
        }
        uint32_t number = readDecimal(field, 5);
        if (number <= 0xFFFF) {
            cell.stored = (uint16_t)number;
            dialog.close();
            cell.edit(0);
            return 1;
        }
        // The dialog has two lines: the message on the line below scrolls the prompt up by one.
        refuse(dialog, digitsRefusal);
    }
}

namespace {

struct KeyValue {
    KeyCode key;
    uint16_t value;
};

const KeyValue modeKeys[] = {
    {0x1157, modeWrite},  {0x1177, modeWrite},   // W w
    {0x1352, modeRead},   {0x1372, modeRead},    // R r
    {0x1F53, modeSystem}, {0x1F73, modeSystem},  // S s
    {0x2348, modeHidden}, {0x2368, modeHidden},  // H h
    {0x1749, modeIgnore}, {0x1769, modeIgnore},  // I i
};

const KeyValue driveKeys[] = {
    {0x0B30, 0x00}, {0x1E41, 0x00}, {0x1E61, 0x00},  // 0 A a: floppy A
    {0x0231, 0x01}, {0x3042, 0x01}, {0x3062, 0x01},  // 1 B b: floppy B
    {0x0332, 0x80}, {0x2E43, 0x80}, {0x2E63, 0x80},  // 2 C c: HD0
    {0x0433, 0x81}, {0x2044, 0x81}, {0x2064, 0x81},  // 3 D d: HD1
};

// Space steps through the four drives the keys name; any other drive number stays.
const uint16_t driveCycle[] = {0x00, 0x01, 0x80, 0x81};

template <int n>
uint16_t valueOfKey(const KeyValue (&keys)[n], KeyCode key, uint16_t unchanged)
{
    for (int i = 0; i < n; ++i)
        if (keys[i].key == key)
            return keys[i].value;
    return unchanged;
}

enum { modeCount = 5, driveCycleLength = 4 };

}  // namespace

int editModeCell(ModeCell& cell)
{
    KeyCode key = readKey();
    uint16_t mode = valueOfKey(modeKeys, key, cell.stored);
    if (key == keySpace)
        mode = (uint16_t)((cell.stored + 1) % modeCount);
    cell.stored = mode;
    cell.edit(0);
    return 1;
}

int editDriveCell(DriveCell& cell)
{
    KeyCode key = readKey();
    uint16_t drive = valueOfKey(driveKeys, key, cell.stored);
    if (key == keySpace)
        for (int i = 0; i < driveCycleLength; ++i)
            if (driveCycle[i] == cell.stored)
                drive = driveCycle[(i + 1) % driveCycleLength];
    cell.stored = drive;
    cell.edit(0);
    return 1;
}
