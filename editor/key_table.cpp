#include "editor/key_table.h"

#include "editor/help_page.h"
#include "editor/hint_line.h"
#include "editor/quit_commands.h"
#include "editor/row_commands.h"
#include "editor/table_view.h"

const KeyBinding keyTable[keyTableLength] = {
    {keyEscape, keyEscape, askSaveAndQuit},
    {keyAltX, keyAltX, quitEditor},
    {keyCtrlC, keyCtrlC, quitEditor},
    {keyInsert, keyInsert, insertRow},
    {keyDelete, keyDelete, deleteRow},
    {keyEnd, keyEnd, cursorEnd},
    {keyHome, keyHome, cursorHome},
    {keyUp, keyUp, cursorUp},
    {keyDown, keyDown, cursorDown},
    {keyRight, keyRight, cursorRight},
    {keyLeft, keyLeft, cursorLeft},
    {keyF1, keyF1, showHelp},
    {keyF9, keyF9, toggleDetail},
    {keyF8, keyF8, sortRows},
    {keyF7, keyF7, optimizeRows},
    {keyF2, keyF2, saveTable},
    {keyEnter, keyEnter, changeCell},
    {keyAltF3, keyAltF3, showReservedNotice},
    {keyCtrlF3, keyCtrlF3, showReservedNotice},
    {0x0000, 0xFFFF, typeIntoCell},
};

KeyCode dispatchKeys(const KeyBinding* table, int16_t count)
{
    for (;;) {
        KeyCode key = readKey();
        // A notice on the hint line (the file just saved) stands until this key.
        if (hintNoticeStands())
            redrawCursor(workingTable);
        int16_t result = 1;
        for (int16_t i = 0; i < count; i++) {
            if (table[i].low <= key && key <= table[i].high) {
                result = table[i].handler(key);
                break;
            }
        }
        // Keys that queued up while the handler worked (a held key) are dropped, never executed.
        flushKeys();
        if (result == 0)
            return key;
    }
}
