#include "editor/hint_line.h"

#include "editor/screen_colours.h"
#include "editor/text_piece.h"
#include "screen/text_window.h"
#include "table/interval_table.h"

namespace {

// Columns of the hint line counted from the right edge of screenWindow's inner area.
enum { noFromRight = 7, editFromRight = 4 };
// Where the explanation of a data row's letter starts.
enum { letterTextColumn = 20 };

uint8_t hintRow() { return (uint8_t)(screenWindow.height - 1); }

void moveTo(uint8_t column) { screenWindow.setCursor(column, hintRow(), 0); }

void blankHintLine()
{
    moveTo(0);
    screenWindow.putChar(' ', hintTextColour, screenWindow.width, 0);
    moveTo(0);
}

// ---- kind/letter column -------------------------------------------------------------------------

constexpr TextPiece letterKeys[] = {{" Key", cellColour}, {" A-Z ", hintKeyColour}};

struct KindHint {
    const char* name;
    const char* explanation;
};
// By RowKind; kinds without a name show nothing.
constexpr KindHint kindHints[8] = {
    {nullptr, nullptr},
    {"MBR", " - Master Boot Record"},
    {nullptr, nullptr},
    {"BOOT", " - Begining sector of log disk"},
    {"EXTEND", " - Extended Partition"},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
};

void showKindHint(uint16_t value)
{
    uint8_t kind = value & 7;
    uint8_t letterIndex = (uint8_t)((value & 0xFF) >> 3);
    if (kind == kindData && letterIndex == noLetter) {
        printPieces(screenWindow, letterKeys);
        moveTo(letterTextColumn);
        screenWindow.print("a partition DOS gives ", hintTextColour);
        screenWindow.print("no letter", hintValueColour);
    } else if (kind == kindData && letterIndex == pastLimitLetter) {
        printPieces(screenWindow, letterKeys);
        moveTo(letterTextColumn);
        screenWindow.print("all sectors past ", hintTextColour);
        screenWindow.print("cylinder 1023", hintValueColour);
    } else if (kind == kindData) {
        printPieces(screenWindow, letterKeys);
        moveTo(letterTextColumn);
        screenWindow.print("equialent log disk ", hintTextColour);
        const char letter[2] = {(char)('A' + letterIndex), 0};
        screenWindow.print(letter, hintValueColour);
    } else if (kindHints[kind].name) {
        screenWindow.print(kindHints[kind].name, hintKeyColour);
        screenWindow.print(kindHints[kind].explanation, hintTextColour);
    }
    moveTo((uint8_t)(screenWindow.width - noFromRight));
    screenWindow.print("NO", hintNoEditColour);
}

// ---- number columns -----------------------------------------------------------------------------

constexpr TextPiece numberKeys[] = {
    {" any number", cellColour}, {" 0-9", hintKeyColour}, {" begining ", hintTextColour}};

void showNumberHint(const char* what)
{
    printPieces(screenWindow, numberKeys);
    screenWindow.print(what, hintTextColour);
}

// ---- mode column --------------------------------------------------------------------------------

struct ModeHint {
    const char* otherKeys;
    const char* initial;
    const char* rest;
};
// By AccessMode.
constexpr ModeHint modeHints[] = {
    {" R S I H ", "W", "rite - free acses"},
    {" W S I H ", "R", "ead read only field"},
    {" W R I H ", "S", "ystem field - message to write,format"},
    {" W R I S ", "H", "iden  field - don't acsessible"},
    {" W R H S ", "I", "gnore - not write, without error"},
};
enum { modeHintCount = sizeof(modeHints) / sizeof(modeHints[0]) };

void showModeHint(uint16_t value)
{
    screenWindow.print(" Keys", cellColour);
    if (value >= modeHintCount)
        return;
    screenWindow.print(modeHints[value].otherKeys, hintKeyColour);
    screenWindow.print(modeHints[value].initial, hintValueColour);
    screenWindow.print(modeHints[value].rest, hintTextColour);
}

// ---- drive column -------------------------------------------------------------------------------

constexpr TextPiece driveKeys[] = {
    {" Key ", cellColour},
    {" space ", hintKeyColour},
    {"A B HD0 HD1", cellColour},
    {" phisical disk(s) ", hintTextColour},
};

struct DriveHint {
    uint16_t drive;
    const char* name;
    const char* explanation;
};
constexpr DriveHint driveHints[] = {
    {0x00, "A", " - floppy"},
    {0x01, "B", " - floppy"},
    {0x80, "HD0", " - hard"},
    {0x81, "HD1", " - hard"},
};

void showDriveHint(uint16_t value)
{
    printPieces(screenWindow, driveKeys);
    const DriveHint* known = nullptr;
    for (const DriveHint& hint : driveHints)
        if (hint.drive == value)
            known = &hint;
    if (known) {
        screenWindow.print(known->name, hintValueColour);
        screenWindow.print(known->explanation, hintTextColour);
    } else {
        screenWindow.print("some", hintValueColour);
    }
    screenWindow.print(" drive", hintTextColour);
}

// ---- the file dialog and what follows it --------------------------------------------------------

// The name field has no insert mode; a name shorter than the one offered needs the rest removed.
constexpr TextPiece fileNameKeys[] = {
    {" typing", hintKeyColour}, {" overwrites from the cursor, ", hintTextColour}, {"Del", hintKeyColour},
    {" held removes the rest, ", hintTextColour}, {"Enter", hintKeyColour}, {" saves", hintTextColour},
};

// 1 while the line says something other than the cell's hint, until the next key.
int noticeStands = 0;

}  // namespace

void showFileNameHint()
{
    blankHintLine();
    printPieces(screenWindow, fileNameKeys);
}

void showSavedNotice(const char* fileName)
{
    blankHintLine();
    screenWindow.print(" Saved: ", hintTextColour);
    screenWindow.print(fileName, hintValueColour);
    noticeStands = 1;
}

int hintNoticeStands() { return noticeStands; }

void showHint(int16_t column, uint16_t value)
{
    noticeStands = 0;
    blankHintLine();
    screenWindow.textAttribute = cellColour;
    switch (column) {
    case columnLetter: showKindHint(value); break;
    case columnCylinder: showNumberHint(" cylinder "); break;
    case columnMode: showModeHint(value); break;
    case columnHead: showNumberHint(" side  "); break;
    case columnSector: showNumberHint(" sector"); break;
    case columnDrive: showDriveHint(value); break;
    default: break;
    }
    // Every cell but the kind/letter label feeds the driver image: there the line reads NO EDIT.
    moveTo((uint8_t)(screenWindow.width - editFromRight));
    screenWindow.print("EDIT", hintNoEditColour);
}
