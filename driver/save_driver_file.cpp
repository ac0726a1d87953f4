// The driver file dialog: a 40-character name field edited in place (no insert mode), a create-new
// test so that an existing file is only replaced after a question, then the image as one block.
#include "driver/save_driver_file.h"

#include "driver/build_driver_image.h"
#include "driver/image_template.h"
#include "driver/extended_handling_text.h"
#include "driver/place_extended_request.h"
#include "screen/bios_dos.h"
#include "screen/keyboard.h"
#include "screen/text_window.h"

namespace {
enum : uint8_t {
    dialogAttribute = 0x1C,
    messageAttribute = 0x1E,
    fieldAttribute = 0x6F,
    answerAttribute = 0x1F,
};
enum { fieldLength = 40, lastPosition = 38 };
static_assert(longestFileName == lastPosition + 1, "a name ends before the field's last character");

enum : KeyCode {
    keyYes = 0x1559, keyYesSmall = 0x1579, keyNo = 0x314E, keyNoSmall = 0x316E,
};

const char titleText[] = "\n Save configuration to file\n";
const char defaultName[] = "zonlok.com";
// What the name field starts as: the default, or the file the table came from.
const char* initialName = defaultName;
const char replaceText[] = "\n File already exist. Replace(";
const char cantOpenText[] = "\nCan't open file.";
const char cantCreateText[] = "\nCan't create file.";
// Said when writing or closing failed; the partial file is gone by then.
const char cantWriteText[] = "\nCan't write file.";
// Said instead of asking for a name when the image cannot hold the table.
const char tooLongText[] = " Table too long for file: max 50 rows";
// The name field stands on the dialog's last row: the third, or the fourth below the line on the
// extended writes.
uint8_t fieldRow(const TextWindow& dialog) { return (uint8_t)(dialog.height - 1); }

// 40 characters and a NUL; position 39 is never edited and stays blank.
struct NameField {
    char text[fieldLength + 1];

    void reset()
    {
        int i = 0;
        for (; initialName[i] && i < longestFileName; i++)
            text[i] = initialName[i];
        for (; i < fieldLength; i++)
            text[i] = ' ';
        text[fieldLength] = 0;
    }

    void deleteAt(int position)
    {
        for (int i = position; i < lastPosition; i++)
            text[i] = text[i + 1];
        text[lastPosition] = ' ';
    }

    // The name is the text up to its first NUL without the blanks at its end.
    void fileName(char* name) const
    {
        int length = 0;
        while (length < fieldLength && text[length])
            length++;
        while (length > 0 && text[length - 1] == ' ')
            length--;
        for (int i = 0; i < length; i++)
            name[i] = text[i];
        name[length] = 0;
    }
};

// The field as the name it gives: what follows a NUL is not part of the name, so it shows blank
// (it comes back once the NUL is overwritten).
void showField(TextWindow& dialog, const NameField& field, int position)
{
    char shown[fieldLength + 1];
    int ended = 0;
    for (int i = 0; i < fieldLength; i++) {
        ended = ended || !field.text[i];
        shown[i] = ended ? ' ' : field.text[i];
    }
    shown[fieldLength] = 0;
    dialog.setCursor(0, fieldRow(dialog), 0);
    dialog.print(shown, fieldAttribute);
    dialog.setCursor((uint8_t)position, fieldRow(dialog), 0);
}

// 1 after Enter, 0 after ESC. The field keeps what the user left in it.
int editName(TextWindow& dialog, NameField& field)
{
    int position = 0;
    showField(dialog, field, position);
    for (;;) {
        KeyCode key = readKey();
        if (key == keyEnter)
            return 1;
        if (key == keyEscape)
            return 0;
        if (key == keyLeft) {
            position--;
        } else if (key == keyRight) {
            position++;
        } else if (key == keyBackspace) {
            position--;
            if (position >= 0)
                field.deleteAt(position);
        } else if (key == keyDelete) {
            if (position >= 0)
                field.deleteAt(position);
        } else {
            field.text[position] = (char)(key & 0xFF);
            position++;
        }
        if (position < 0)
            position = 0;
        if (position > lastPosition)
            position = lastPosition;
        showField(dialog, field, position);
    }
}

// 1 when the answer is yes, 0 for no, -1 for any other key.
int askReplace(TextWindow& dialog)
{
    dialog.setCursor(0, fieldRow(dialog), 0);
    dialog.print(replaceText, messageAttribute);
    dialog.putChar('Y', answerAttribute, 1, 0);
    dialog.putChar('/', 0, 1, 0);
    dialog.putChar('N', answerAttribute, 1, 0);
    dialog.print(")?", 0);
    KeyCode key = readKey();
    if (key == keyYes || key == keyYesSmall)
        return 1;
    if (key == keyNo || key == keyNoSmall)
        return 0;
    return -1;
}

// Writes the image over a file that exists now (created empty, or about to be replaced). A file
// DOS would later run must be whole: after a failed or short write or close it is removed.
// createdHere: the empty file is ours, so it goes too when it cannot even be opened. 1 when the
// file holds the image.
int writeImage(TextWindow& dialog, const char* name, uint16_t length, int createdHere)
{
    int handle = fileOpenWrite(name);
    if (handle < 0) {
        const char* problem = fileOpenWriteProblem();
        if (createdHere)
            fileRemove(name);
        dialog.print(cantOpenText, messageAttribute);
        // Where the platform tells why, the same line says it.
        if (problem) {
            dialog.print(" ", 0);
            dialog.print(problem, 0);
        }
        holdScreen();   // the dialog closes at once
        return 0;
    }
    uint16_t written = fileWrite(handle, imageTemplate, length);
    int closed = fileClose(handle);
    if (written == length && closed)
        return 1;
    fileRemove(name);
    dialog.print(cantWriteText, messageAttribute);
    readKey();
    return 0;
}
}  // namespace

void offerFileName(const char* name) { initialName = name ? name : defaultName; }

int saveDriverFile(const IntervalTable& table, char* savedName)
{
    uint16_t length = buildDriverImage(table);
    // A built table too long for the extended functions' check gets one more row, above the name.
    int extendedRefused = length == imageLength && !extendedRequestFits((uint16_t)table.count);

    TextWindow dialog;
    dialog.open(10, 10, 40, extendedRefused ? 4 : 3, frameDouble, dialogAttribute, 0);
    dialog.drawFrame(frameDouble);
    dialog.print(titleText, messageAttribute);

    if (length != imageLength) {
        dialog.print(tooLongText, messageAttribute);
        readKey();
        dialog.close();
        return 0;
    }
    if (extendedRefused) {
        dialog.setCursor(0, (uint8_t)(fieldRow(dialog) - 1), 0);
        dialog.print(extendedWritesRefusedLine, messageAttribute);
    }

    NameField field;
    field.reset();
    char name[fieldLength + 1];
    int written = 0;
    for (;;) {
        if (!editName(dialog, field))
            break;
        field.fileName(name);
        CreateResult created = dosCreateNewFile(name);
        if (created == createDone) {
            written = writeImage(dialog, name, length, 1);
            break;
        }
        if (created == createFailed) {
            dialog.print(cantCreateText, messageAttribute);
            readKey();
            break;
        }
        int answer = askReplace(dialog);
        if (answer == 0)
            continue;
        if (answer == 1)
            written = writeImage(dialog, name, length, 0);
        break;
    }
    dialog.close();
    if (written && savedName) {
        int i = 0;
        do
            savedName[i] = name[i];
        while (name[i++]);
    }
    return written;
}
