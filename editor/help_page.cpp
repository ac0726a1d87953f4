// The help page and the reserved-key notices: the editor's only Russian texts.
#include "editor/help_page.h"

#include "editor/cp866.h"
#include "editor/screen_frame.h"
#include "editor/table_view.h"
#include "editor/text_piece.h"
#include "screen/text_window.h"

namespace {

enum : uint8_t {
    helpText = 0x30,       // black on cyan
    helpModeName = 0x36,   // brown on cyan
    helpKeyName = 0x3A,    // light green on cyan
    helpReserved = 0x37,   // light grey on cyan
    noticeFrame = 0x1C,    // light red on blue
    noticeText = 0x1B,     // light cyan on blue
    noticeSecond = 0x1F,   // white on blue
};

// The page is laid out for screenWindow's 78 x 23 inner area: the pieces fill it exactly, the word
// breaks fall at the ends of rows 12 and 16, and the last row (the hint line's) ends at column 65.
constexpr auto introduction = cp866(
    u8" Программа генерирует COM-файлы, работающие и в SYS-режиме.\n"
    u8" Т.е. возможная установка в CONFIG.SYS:\n"
    u8"DEVICE=C:SYSKEEPER.COM\n"
    u8" или\n"
    u8"INSTALL=C:SYSKEEPER.COM\n"
    u8"  Резидентная часть перехватывает 13h прерывание( доступ к диску),обеспечивая\n"
    u8"на интервале следующие режимы доступа:\n");
constexpr auto writeMeaning = cp866(u8" - без ограничений\n");
constexpr auto readMeaning = cp866(u8"  - только чтение, при попытке записи выдается ошибка \"защищита записи\"\n");
constexpr auto systemMeaning = cp866(u8"   - аналогично, предупреждая об возрате ошибки\n");
constexpr auto hiddenMeaning = cp866(u8" - запрет всех операций\n");
constexpr auto ignoreMeaning = cp866(u8" - псевдозапись - возврат без обработки.\n");
constexpr auto tableText = cp866(
    u8"   Для задания конфигурации программа сканирует диск, формируя  начальную таб-лицу адресов. "
    u8"В ней указано начало интервала (номер цилиндра, а по ");
constexpr auto detailText = cp866(
    u8" сектора,головки и диска) с заданным атрибутом. Поскольку режим доступа осуществляется "
    u8"поиском первого превышающего адреса в таблице, она должна быть отсортирована  ");
constexpr auto sortText = cp866(
    u8". Два смежных интервала с одним атрибутом суть один, а, значит, нет  необхо-димости "
    u8"хранить вторую запись.Ее можно удалить ");
constexpr auto deleteText = cp866(u8" или оптимизировать всю\nтаблицу ");
constexpr auto optimizeText = cp866(
    u8".\n   Для защиты отдельных областей, вычислите их физическое (на  уровне int13 ) "
    u8"местоположение,продублируйте ближайшую снизу  запись ");
constexpr auto insertText = cp866(
    u8" , настройте адрес и  установте режим. Не забудьте,что интервал  будет длиться до следующей записи.");
constexpr auto commandLineText = cp866(u8"\n Работа с командной строкой");

constexpr TextPiece helpPage[] = {
    {introduction, helpText},
    {"WRITE", helpModeName}, {writeMeaning, helpText},
    {"READ", helpModeName},  {readMeaning, helpText},
    {"SYS", helpModeName},   {systemMeaning, helpText},
    {"HIDEN", helpModeName}, {hiddenMeaning, helpText},
    {"IGNOR", helpModeName}, {ignoreMeaning, helpText},
    {tableText, helpText},
    {"F9", helpKeyName},     {detailText, helpText},
    {"F8", helpKeyName},     {sortText, helpText},
    {"Del", helpKeyName},    {deleteText, helpText},
    {"F7", helpKeyName},     {optimizeText, helpText},
    {"Ins", helpKeyName},    {insertText, helpText},
    {commandLineText, helpText}, {":>DSKWARD /? ", helpKeyName}, {" CTRL F3   ALT F3 resrved ", helpReserved},
};

// The functions the two keys are kept for, each filling rows 0 to 2 of the notice.
constexpr auto passwordSetting = cp866(
    u8"Установка пароля для загрузки \nПерегрузка  компьютера  или  нет  при   отличающемся пароле");
constexpr auto loaderSetting = cp866(u8"Установка ( снятие )     загрузчика      для запроса пароля       ");
constexpr auto loaderPurpose = cp866(u8"\n  (  защита от загрузки с дискеты  )    ");

constexpr TextPiece passwordNotice[] = {{passwordSetting, noticeText}};
constexpr TextPiece loaderNotice[] = {{loaderSetting, noticeText}, {loaderPurpose, noticeSecond}};

// Row 3 of the notice, a full row each: first why nothing happens, then after the first key how
// to leave.
constexpr auto notInThisProgram = cp866(u8"   Функция не входит в эту программу.   ");
constexpr auto pressOneMore = cp866(u8"      Нажмите ещё одну клавишу...       ");

enum { noticeLastRow = 3 };

}  // namespace

int16_t showHelp(KeyCode key)
{
    screenWindow.clear();
    printPieces(screenWindow, helpPage);
    readKey();
    drawScreenFrame();
    redrawTable(workingTable);
    redrawCursor(workingTable);
    return (int16_t)key;
}

int16_t showReservedNotice(KeyCode key)
{
    TextWindow notice;
    notice.open(20, 10, 40, 4, frameDouble, noticeFrame, 0);
    notice.drawFrame(frameDouble);
    if (key == keyAltF3)
        printPieces(notice, passwordNotice);
    else
        printPieces(notice, loaderNotice);
    notice.setCursor(0, noticeLastRow, 0);
    notice.print(notInThisProgram, noticeText);
    readKey();
    notice.setCursor(0, noticeLastRow, 0);
    notice.print(pressOneMore, noticeText);
    readKey();
    notice.close();
    return (int16_t)key;
}
