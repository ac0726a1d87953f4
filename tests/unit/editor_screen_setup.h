// Setting the editor's screen up in the unit tests: the working table's rows, the sample disk,
// and the editor's opening steps up to the first key.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

struct RowValues {
    uint8_t kindLetter;
    uint16_t cylinder;
    uint16_t mode;
    uint16_t head;
    uint16_t sector;
    uint16_t drive;
};

// Kind/letter bytes: letter 'A', 'B', ... in bits 3-7, the row kind in bits 0-2.
uint8_t dataRow(char letter);
uint8_t bootRow(char letter);
enum : uint8_t { mbrRow = 1, partRow = 2, extendedRow = 4 };

// The sample disk as the survey lists it (walk order, 13 rows): the four floppy rows, then drive
// 80h with its master boot record, the primary partition C, and an extended chain holding D and E.
extern const std::vector<RowValues> sampleDisk;

// The working table's rows 0 to n - 1 and its count n.
void setWorkingRows(const std::vector<RowValues>& rows);

// Each test starts on a screen of blanks in 07h, in the normal view, and leaves every window of
// the editor closed.
class EditorScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // screenWindow over the whole screen with its double frame, as the editor opens it.
    static void openScreenWindow();
    // The editor's steps before its first key: screenWindow, the normal view, the frame, the
    // table and the cursor.
    static void startEditor();
};
