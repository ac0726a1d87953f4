// The help page and the reserved-key notices over scripted keys and the screen grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/help_page.h"
#include "editor/table_view.h"
#include "screen/host/text_grid.h"
#include "tests/fake/fake_keyboard.h"
#include "tests/unit/editor_screen_setup.h"
#include "tests/unit/screen_fixture.h"

namespace {

enum : uint16_t { f1 = 0x3B00, f9 = 0x4300, enter = 0x1C0D, altF3 = 0x6A00, ctrlF3 = 0x6000, del = 0x5300 };

// The help page as it stands in screenWindow's 78 x 23 inner area, blanks at the ends left off.
const char* const helpRows[23] = {
    " Программа генерирует COM-файлы, работающие и в SYS-режиме.",
    " Т.е. возможная установка в CONFIG.SYS:",
    "DEVICE=C:SYSKEEPER.COM",
    " или",
    "INSTALL=C:SYSKEEPER.COM",
    "  Резидентная часть перехватывает 13h прерывание( доступ к диску),обеспечивая",
    "на интервале следующие режимы доступа:",
    "WRITE - без ограничений",
    "READ  - только чтение, при попытке записи выдается ошибка \"защищита записи\"",
    "SYS   - аналогично, предупреждая об возрате ошибки",
    "HIDEN - запрет всех операций",
    "IGNOR - псевдозапись - возврат без обработки.",
    "   Для задания конфигурации программа сканирует диск, формируя  начальную таб-",
    "лицу адресов. В ней указано начало интервала (номер цилиндра, а по F9 сектора,",
    "головки и диска) с заданным атрибутом. Поскольку режим доступа осуществляется",
    "поиском первого превышающего адреса в таблице, она должна быть отсортирована",
    "F8. Два смежных интервала с одним атрибутом суть один, а, значит, нет  необхо-",
    "димости хранить вторую запись.Ее можно удалить Del или оптимизировать всю",
    "таблицу F7.",
    "   Для защиты отдельных областей, вычислите их физическое (на  уровне int13 )",
    "местоположение,продублируйте ближайшую снизу  запись Ins , настройте адрес и",
    "установте режим. Не забудьте,что интервал  будет длиться до следующей записи.",
    " Работа с командной строкой:>DSKWARD /?  CTRL F3   ALT F3 resrved",
};

// Runs of one attribute on the help page: inner row, first column, length, attribute.
struct AttributeRun {
    int row, column, length;
    uint8_t attribute;
};
const AttributeRun helpAttributes[] = {
    {0, 0, 59, 0x30},  {0, 59, 19, 0x3F}, {6, 0, 38, 0x30},
    {7, 0, 5, 0x36},   {7, 5, 18, 0x30},  {8, 0, 4, 0x36},   {8, 4, 20, 0x30},
    {9, 0, 3, 0x36},   {10, 0, 5, 0x36},  {11, 0, 5, 0x36},  {11, 5, 40, 0x30},
    {12, 0, 78, 0x30}, {13, 0, 67, 0x30}, {13, 67, 2, 0x3A}, {13, 69, 9, 0x30},
    {16, 0, 2, 0x3A},  {16, 2, 76, 0x30}, {17, 47, 3, 0x3A}, {17, 50, 20, 0x30},
    {18, 8, 2, 0x3A},  {18, 10, 1, 0x30}, {20, 53, 3, 0x3A}, {20, 56, 22, 0x30},
    // The last row: the command-line text, the usage call, the reserved keys; ends at column 65.
    {22, 0, 27, 0x30}, {22, 27, 13, 0x3A}, {22, 40, 26, 0x37}, {22, 66, 12, 0x3F},
};

std::string padded(const std::string& text, size_t width)
{
    size_t cells = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++cells;
    return text + std::string(width > cells ? width - cells : 0, ' ');
}

std::vector<uint8_t> screenBytes()
{
    std::vector<uint8_t> bytes(4000);
    gridBytes(bytes.data());
    return bytes;
}

std::vector<int> tableValues()
{
    std::vector<int> values{workingTable.count};
    for (int i = 0; i < tableRows; ++i) {
        const TableRow& row = workingTable.rows[i];
        values.insert(values.end(), {row.kindLetter.stored, row.cylinder.stored, row.mode.stored,
                                     row.head.stored, row.sector.stored, row.drive.stored});
    }
    return values;
}

class HelpPageTest : public EditorScreenTest {
protected:
    void SetUp() override
    {
        EditorScreenTest::SetUp();
        fakeKeyboard.reset();
        setWorkingRows(sampleDisk);
        startEditor();
    }
    void TearDown() override
    {
        fakeKeyboard.reset();
        EditorScreenTest::TearDown();
    }
};

TEST_F(HelpPageTest, PageFillsTheTwentyThreeRowsExactly)
{
    std::vector<std::string> rows;
    std::vector<std::vector<uint8_t>> attributes;
    fakeKeyboard.onWait = [&] {
        for (int r = 0; r < 23; ++r) {
            rows.push_back(screenText(1, 1 + r, 78));
            std::vector<uint8_t> line;
            for (int c = 0; c < 78; ++c)
                line.push_back(screenAttribute(1 + c, 1 + r));
            attributes.push_back(line);
        }
    };
    fakeKeyboard.type({enter});
    EXPECT_EQ(showHelp(f1), (int16_t)f1);
    ASSERT_EQ(rows.size(), 23u);
    // Row for row: nothing scrolled away at the top, the last piece ends on the last row.
    for (int r = 0; r < 23; ++r)
        EXPECT_EQ(rows[r], padded(helpRows[r], 78)) << "row " << r;
    for (const AttributeRun& run : helpAttributes)
        for (int c = run.column; c < run.column + run.length; ++c)
            EXPECT_EQ(attributes[run.row][c], run.attribute) << "row " << run.row << " column " << c;
    // The double frame of screenWindow stays around the page.
    EXPECT_EQ(screenText(0, 0, 2), "╔═");
    EXPECT_EQ(screenText(0, 24, 2), "╚═");
}

TEST_F(HelpPageTest, KeyThatEndsThePageIsNotExecutedAndTheEditorComesBack)
{
    const std::vector<uint8_t> before = screenBytes();
    const std::vector<int> table = tableValues();
    int column, row;
    gridCursor(&column, &row);
    fakeKeyboard.type({f9});
    EXPECT_EQ(showHelp(f1), (int16_t)f1);
    EXPECT_EQ(fakeKeyboard.keysRead, std::vector<uint16_t>{f9});
    EXPECT_EQ(detailView, 0);
    EXPECT_EQ(workingTable.shownColumns, 3);
    // Captions, key bar, logo, table, box and hint line are drawn anew, cell for cell.
    EXPECT_EQ(screenBytes(), before);
    int columnAfter, rowAfter;
    gridCursor(&columnAfter, &rowAfter);
    EXPECT_EQ(columnAfter, column);
    EXPECT_EQ(rowAfter, row);
    EXPECT_EQ(tableValues(), table);
}

TEST_F(HelpPageTest, HelpKeepsTheCursorWhereItWas)
{
    workingTable.cursorSlot = 6;
    workingTable.currentColumn = 2;
    redrawCursor(workingTable);
    const std::vector<uint8_t> before = screenBytes();
    fakeKeyboard.type({del});
    showHelp(f1);
    EXPECT_EQ(workingTable.cursorSlot, 6);
    EXPECT_EQ(workingTable.currentColumn, 2);
    EXPECT_EQ(workingTable.count, (int16_t)sampleDisk.size());
    EXPECT_EQ(screenBytes(), before);
}

// ---- reserved keys ---------------------------------------------------------------------------

struct NoticeCase {
    uint16_t key;
    const char* rows[3];       // rows 0 to 2 of the notice, 40 cells each
    uint8_t rowAttribute[3];   // of each row's first cell
};

const char firstLastRow[] = "   Функция не входит в эту программу.   ";
const char secondLastRow[] = "      Нажмите ещё одну клавишу...       ";

const NoticeCase noticeCases[] = {
    {altF3,
     {"Установка пароля для загрузки ░░░░░░░░░░",
      "Перегрузка  компьютера  или  нет  при   ",
      "отличающемся пароле░░░░░░░░░░░░░░░░░░░░░"},
     {0x1B, 0x1B, 0x1B}},
    {ctrlF3,
     {"Установка ( снятие )     загрузчика     ",
      " для запроса пароля       ░░░░░░░░░░░░░░",
      "  (  защита от загрузки с дискеты  )    "},
     {0x1B, 0x1B, 0x1F}},
};

TEST_F(HelpPageTest, ReservedKeyNoticeStaysForTwoKeysAndChangesNothing)
{
    for (const NoticeCase& c : noticeCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.key);
        fakeKeyboard.reset();
        const std::vector<uint8_t> before = screenBytes();
        const std::vector<int> table = tableValues();
        std::vector<std::vector<std::string>> seen;
        std::vector<std::vector<uint8_t>> attributes;
        fakeKeyboard.onWait = [&] {
            std::vector<std::string> rows;
            std::vector<uint8_t> first;
            for (int r = -1; r < 5; ++r) {
                rows.push_back(screenText(20, 10 + r, 40));
                first.push_back(screenAttribute(20, 10 + r));
            }
            rows.push_back(screenText(19, 9, 1) + screenText(60, 14, 1));
            seen.push_back(rows);
            attributes.push_back(first);
        };
        // Two keys close the notice; F9 and Del among them do nothing.
        fakeKeyboard.type({f9, del, enter});
        EXPECT_EQ(showReservedNotice(c.key), (int16_t)c.key);
        EXPECT_EQ(fakeKeyboard.script, std::deque<uint16_t>{enter});
        ASSERT_EQ(seen.size(), 2u);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(seen[0][1 + r], c.rows[r]) << "row " << r;
            EXPECT_EQ(attributes[0][1 + r], c.rowAttribute[r]) << "row " << r;
        }
        EXPECT_EQ(seen[0][4], firstLastRow);
        EXPECT_EQ(seen[1][4], secondLastRow);
        EXPECT_EQ(attributes[1][4], 0x1B);
        // The double frame in light red on blue, at screen columns 19 to 60, rows 9 to 14.
        std::string topEdge;
        for (int i = 0; i < 40; ++i)
            topEdge += "═";
        EXPECT_EQ(seen[0][0], topEdge);
        EXPECT_EQ(seen[0][6], "╔╝");
        EXPECT_EQ(attributes[0][0], 0x1C);
        EXPECT_EQ(screenBytes(), before);
        EXPECT_EQ(tableValues(), table);
        EXPECT_EQ(detailView, 0);
    }
}

}  // namespace
