#include "editor/quit_commands.h"

#include "driver/save_driver_file.h"
#include "editor/hint_line.h"
#include "editor/table_view.h"
#include "screen/keyboard.h"
#include "screen/text_window.h"

int16_t editorRunning = 1;

namespace {
enum : uint8_t { dialogAttribute = 0x1C, questionAttribute = 0x1E, answerAttribute = 0x1F };
// Only these whole codes answer; a Y from another layout's scan code does not.
enum : KeyCode { keyYes = 0x1559, keyYesSmall = 0x1579, keyNo = 0x314E, keyNoSmall = 0x316E };

// The file dialog over the working table, the hint line saying how its name field is edited;
// after a save the line names the file. 1 when the file was written. Otherwise the caller brings
// the cell's hint back once its own dialog is closed too.
int saveWithHints()
{
    char name[longestFileName + 1];
    showFileNameHint();
    if (!saveDriverFile(workingTable, name))
        return 0;
    showSavedNotice(name);
    return 1;
}
}  // namespace

int16_t askSaveAndQuit(uint16_t)
{
    TextWindow dialog;
    dialog.open(10, 10, 40, 3, frameDouble, dialogAttribute, 0);
    dialog.drawFrame(frameDouble);
    dialog.print("\n Save configuration to file(", questionAttribute);
    dialog.putChar('Y', answerAttribute, 1, 0);
    dialog.putChar('/', questionAttribute, 1, 0);
    dialog.putChar('N', answerAttribute, 1, 0);
    dialog.print(")?", questionAttribute);

    KeyCode answer = readKey();
    int16_t result = (int16_t)answer;
    int notSaved = 0;
    if (answer == keyNo || answer == keyNoSmall) {
        editorRunning = 0;
        result = 0;
    } else if (answer == keyYes || answer == keyYesSmall) {
        // Only a written file ends the editor: after a refusal, a failure or ESC in the file
        // dialog the table, with every edit, is still there to save again.
        if (saveWithHints())
            editorRunning = 0;
        else
            notSaved = 1;
        result = 0;
    } else if (answer == keyEscape) {
        result = 0;
    }
    dialog.close();
    if (notSaved)
        redrawCursor(workingTable);
    return result;
}

int16_t quitEditor(uint16_t)
{
    editorRunning = 0;
    return 0;
}

int16_t saveTable(uint16_t)
{
    if (!saveWithHints())
        redrawCursor(workingTable);
    return 1;
}
