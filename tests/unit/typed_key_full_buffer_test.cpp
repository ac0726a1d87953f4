// A typed key handed on to the cell editor through a type-ahead buffer that has no room for it.
#include <gtest/gtest.h>

#include <vector>

#include "editor/row_commands.h"
#include "editor/table_view.h"
#include "tests/fake/fake_keyboard.h"
#include "tests/unit/editor_screen_setup.h"

namespace {

enum : uint16_t { enter = 0x1C0D, digit5 = 0x0635, digit7 = 0x0837 };

class TypedKeyFullBuffer : public EditorScreenTest {
protected:
    void SetUp() override
    {
        EditorScreenTest::SetUp();
        fakeKeyboard.reset();
        // Row 0's position cannot be edited, so the cursor goes to row 1's cylinder.
        setWorkingRows({{mbrRow, 0, modeSystem, 0, 1, 0x80}, {dataRow('C'), 1024, modeWrite, 1, 2, 0x80}});
        startEditor();
        workingTable.cursorSlot = 1;
        workingTable.currentColumn = columnCylinder;
        redrawCursor(workingTable);
    }
    void TearDown() override
    {
        fakeKeyboard.reset();
        EditorScreenTest::TearDown();
    }
};

TEST_F(TypedKeyFullBuffer, NothingIsStoredAndTheEditorWaitsForARealKey)
{
    fakeKeyboard.capacity = 0;   // full: the push stores nothing
    fakeKeyboard.type({digit7, enter});
    EXPECT_EQ(typeIntoCell(digit5), -1);

    // The push was tried, the editor went on as if it had worked, and its first key was the next
    // real key press, so the 5 never reached the cell.
    EXPECT_EQ(fakeKeyboard.pushes, std::vector<uint16_t>{digit5});
    EXPECT_EQ(fakeKeyboard.keysRead, (std::vector<uint16_t>{digit7, enter}));
    EXPECT_EQ(workingTable.rows[1].cylinder.stored, 7024);
}

}  // namespace
