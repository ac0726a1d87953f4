// Every unit test starts from the state a fresh program run has: the global tables and windows as
// constructed, the editor's flags at their start values, an empty screen and untouched fakes. So a
// test cannot pass or fail because of what an earlier test in the same process left behind.
#include <gtest/gtest.h>

#include <new>

#include "editor/quit_commands.h"
#include "editor/table_view.h"
#include "screen/host/text_grid.h"
#include "screen/text_window.h"
#include "table/disk_survey.h"
#include "table/survey_state.h"
#include "table/interval_table.h"
#include "tests/fake/fake_disk.h"
#include "tests/fake/fake_dos.h"
#include "tests/fake/fake_keyboard.h"
#include "tests/fake/fake_memory.h"
#include "tests/fake/fake_resident.h"
#include "tests/fake/fake_screen_hold.h"
#include "tests/fake/file_faults.h"

namespace {
template <typename T> void constructAgain(T& object)
{
    object.~T();
    new (&object) T();
}

class FreshState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        // The fakes first: destroying the windows releases their saved areas through them.
        fakeMemory.reset();
        fileFaults.reset();
        constructAgain(screenWindow);
        constructAgain(workingTable);
        constructAgain(initialTable);
        surveyState = SurveyState();
        editorRunning = 1;
        detailView = 0;
        gridReset();
        fakeDos.reset();
        fakeDisk.reset();
        fakeKeyboard.reset();
        fakeResidentDos.reset();
        fakeScreenHold.reset();
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
    return true;
}();
}  // namespace
