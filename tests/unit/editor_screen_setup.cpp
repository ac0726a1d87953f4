#include "tests/unit/editor_screen_setup.h"

#include "editor/screen_frame.h"
#include "editor/table_view.h"
#include "screen/text_window.h"
#include "tests/unit/screen_fixture.h"

uint8_t dataRow(char letter) { return (uint8_t)((letter - 'A') << 3); }
uint8_t bootRow(char letter) { return (uint8_t)((letter - 'A') << 3 | 3); }

const std::vector<RowValues> sampleDisk = {
    // kind/letter   cylinder  mode        head  sector  drive
    {bootRow('A'),   0,        modeWrite,  0,    0,      0x00},
    {dataRow('A'),   0,        modeWrite,  0,    2,      0x00},
    {bootRow('B'),   0,        modeWrite,  0,    1,      0x01},
    {dataRow('B'),   0,        modeWrite,  0,    2,      0x01},
    {mbrRow,         0,        modeSystem, 0,    1,      0x80},
    {bootRow('C'),   0,        modeSystem, 1,    1,      0x80},
    {dataRow('C'),   0,        modeWrite,  1,    2,      0x80},
    {extendedRow,    500,      modeSystem, 0,    1,      0x80},
    {bootRow('D'),   500,      modeSystem, 1,    1,      0x80},
    {dataRow('D'),   500,      modeWrite,  1,    2,      0x80},
    {extendedRow,    800,      modeSystem, 0,    1,      0x80},
    {bootRow('E'),   800,      modeSystem, 1,    1,      0x80},
    {dataRow('E'),   800,      modeWrite,  1,    2,      0x80},
};

void setWorkingRows(const std::vector<RowValues>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        TableRow& row = workingTable.rows[i];
        row.kindLetter.stored = rows[i].kindLetter;
        row.cylinder.stored = rows[i].cylinder;
        row.mode.stored = rows[i].mode;
        row.head.stored = rows[i].head;
        row.sector.stored = rows[i].sector;
        row.drive.stored = rows[i].drive;
    }
    workingTable.count = (int16_t)rows.size();
}

void EditorScreenTest::SetUp()
{
    fillScreen(' ', 0x07);
    detailView = 0;
    setWorkingRows({});
}

void EditorScreenTest::TearDown()
{
    workingTable.cursorBox.close();
    workingTable.listWindow.close();
    screenWindow.close();
    detailView = 0;
}

void EditorScreenTest::openScreenWindow()
{
    screenWindow.open(0, 0, 79, 23, frameSingle, 0x3F, 0);
    screenWindow.drawFrame(frameDouble);
}

void EditorScreenTest::startEditor()
{
    openScreenWindow();
    setupView(workingTable, 10, 5, 6, 3, 11, 3);
    drawScreenFrame();
    redrawTable(workingTable);
    redrawCursor(workingTable);
}
