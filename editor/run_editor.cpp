// The editor's frame: survey, set-up, the key loop, and the user's screen and cursor put back.
#include "editor/run_editor.h"

#include "editor/key_table.h"
#include "editor/quit_commands.h"
#include "editor/screen_frame.h"
#include "editor/table_view.h"
#include "screen/text_window.h"
#include "table/disk_survey.h"
#include "table/interval_table.h"

void runEditor()
{
    runSurvey();
    workingTable.copyFrom(initialTable);
    // Each row holds up to the next one by address; shown in that order, a row's neighbour on the
    // screen is where its interval ends. Partitions listed out of disk order, or extended chains
    // that link backwards, would otherwise stand apart from what they cover. The sort is stable and
    // moves each row whole, letter and all.
    workingTable.sort();
    runEditorOnWorkingTable();
}

void runEditorOnWorkingTable()
{
    CursorPosition userCursor;
    getCursorPosition(&userCursor);

    screenWindow.open(0, 0, 79, 23, frameSingle, 0x3F, 0);
    screenWindow.drawFrame(frameDouble);
    setupView(workingTable, 10, 5, 6, 3, 11, 3);
    drawScreenFrame();
    redrawTable(workingTable);
    redrawCursor(workingTable);

    // ESC answered ESC returns with the flag still set: the loop simply goes on.
    while (editorRunning == 1)
        dispatchKeys(keyTable, keyTableLength);

    screenWindow.close();
    setCursorPosition(userCursor);
}
