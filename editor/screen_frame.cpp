#include "editor/screen_frame.h"

#include "editor/cp866.h"
#include "editor/screen_colours.h"
#include "editor/table_view.h"
#include "editor/text_piece.h"
#include "table/survey_notice.h"

namespace {

// Key names and their captions, in the order they stand; the line feed puts the last pair on the
// second line.
constexpr TextPiece keyBar[] = {
    {"F1", keyNameColour},          {" Help ", keyCaptionColour},
    {"F2", keyNameColour},          {" Save ", keyCaptionColour},
    {"F7", keyNameColour},          {" Optimize ", keyCaptionColour},
    {"F8", keyNameColour},          {" Sorting ", keyCaptionColour},
    {"F9", keyNameColour},          {" Detail ", keyCaptionColour},
    {"\nSpase|Enter", keyNameColour}, {" Change ", keyCaptionColour},
};

constexpr auto logoTop = cp866(u8"█▀▀▀▀▀▀▀▀█");
constexpr auto logoSide = cp866(u8"█");
constexpr auto logoBottom = cp866(u8"█▄▄▄▄▄▄▄▄█");

// The logo's left column, counted back from screenWindow's inner width.
enum { logoOffsetFromRight = 15 };

// The survey's notice stands on the free row between the key bar and the table (the cursor box
// takes the row below), left of the logo, for as long as the editor runs: it says what the table
// cannot show (or, without a hard disk, that it reaches further than it shows). Of several, the
// first (the rows ran out) stands there, else the rows over a driver file's 50; a notice too long
// for the room left of the logo is cut there.
enum { surveyNoticeRow = 2 };

}  // namespace

void drawScreenFrame()
{
    screenWindow.clear();
    // The line feeds bring each caption to the screen row of its table column.
    screenWindow.print("\n\n\n\n\n\n\nCylinder\n\n\nmode ", captionColour);
    if (detailView)
        screenWindow.print("\n\n\nHead\n\n\nSector\n\n\ndrive", captionColour);
    screenWindow.setCursor(0, 0, 0);
    printPieces(screenWindow, keyBar);
    char notice[surveyNoticeRoom];
    if (surveyNotice(0, notice) || surveyOverFileNotice(notice) || surveyNoHardDiskNotice(notice)) {
        int room = screenWindow.width - logoOffsetFromRight - 1;
        if (room >= 0 && room < surveyNoticeRoom)
            notice[room] = 0;
        screenWindow.setCursor(0, surveyNoticeRow, 0);
        screenWindow.print(notice, noticeColour);
    }
    drawLogo(CursorPosition{(uint8_t)(screenWindow.width - logoOffsetFromRight), 0});
}

void drawLogo(CursorPosition position)
{
    screenWindow.setCursor(position.column, position.row, 0);
    screenWindow.print(logoTop, logoBorderColour);
    screenWindow.setCursor(position.column, (uint8_t)(position.row + 1), 0);
    screenWindow.print(logoSide, logoBorderColour);
    screenWindow.print(" Kolvex ", logoTextColour);
    screenWindow.print(logoSide, logoBorderColour);
    screenWindow.setCursor(position.column, (uint8_t)(position.row + 2), 0);
    screenWindow.print(logoBottom, logoBorderColour);
}
