#include "linux/save_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "driver/build_driver_image.h"
#include "driver/extended_handling_text.h"
#include "driver/image_template.h"
#include "linux/driver_dump.h"
#include "linux/json_table_reading.h"
#include "linux/json_text.h"
#include "linux/notice_lines.h"
#include "screen/host/disk_images.h"
#include "screen/host/file_reading.h"
#include "screen/host/output_status.h"
#include "screen/host/shown_name.h"
#include "screen/host/whole_file_write.h"
#include "table/exit_status.h"
#include "table/generator_run.h"
#include "table/working_table.h"

namespace {
// A table's document is a few kilobytes (64 rows at most); anything far larger is no table.
enum : size_t { tableDocumentLimit = 1 << 20 };

// A file written into a file system that lies on an attached disk (mounted from its image, say)
// changes that disk: legitimate, for that is how a driver file gets onto a DOS disk, but said.
void tellChangedDisk(const FileIdentity& written)
{
    if (!written.known)
        return;
    if (uint8_t drive = diskHoldingFileSystem(written.device))
        sayNotice("dskward: the file lies in a file system on HD" + std::to_string(drive & 0x7F) +
                  "'s image: that image changes too");
}

// The image the generator built, written to path whole, and what its filter does with the
// extended disk functions; 0, or 1 after one line on standard error.
int writeBuiltImage(const char* path, uint16_t entries)
{
    WholeFileWrite write;
    int written = write.begin(path);
    if (written) {
        write.write(imageTemplate, imageLength);   // a failed write fails the finish, which says why
        written = write.finish();
    }
    if (!written) {
        std::fflush(stdout);
        std::fprintf(stderr, "dskward: %s: %s\n", shownName(path).c_str(), write.why().c_str());
        return statusFailed;
    }
    std::printf("\nDriver file %s written (%u bytes).\n%s\n", shownName(path).c_str(), (unsigned)imageLength,
                extendedHandlingSentence(entries));
    int reported = finishStandardOutput();
    tellChangedDisk(write.changedFile());
    return reported ? statusDone : statusFailed;
}

// The rows of a table read from JSON, as the builder takes them.
void fillRows(const DriverTable& file, IntervalTable& rows)
{
    rows.count = (int16_t)file.count;
    for (uint16_t i = 0; i < file.count; i++) {
        TableRow& row = rows.rows[i];
        uint32_t key = file.entries[i].key;
        row.drive.stored = keyDrive(key);
        row.cylinder.stored = keyCylinder(key);
        row.head.stored = keyHead(key);
        row.sector.stored = keySector(key);
        row.mode.stored = file.entries[i].mode;
        row.kindLetter.stored = (uint8_t)(kindData | noLetter << 3);
    }
}
}  // namespace

int saveDriverFileFromArguments(const char* path, int argc, char** argv)
{
    NoticeLines told;
    GeneratorRun run(workingRows(), argc, argv, told);
    runGenerator(run);
    // The run cuts the table to the 50 entries a driver file holds, so the image is built; it is
    // the one DSKWARD.COM would have made resident.
    if (int status = writeBuiltImage(path, (uint16_t)run.table->count))
        return status;
    return run.unusedArguments ? statusArgumentUnused : statusDone;
}

int saveDriverFileFromTable(const char* tablePath, const char* path)
{
    const std::string name = shownName(tablePath);
    std::string text, why;
    if (!readFileStart(tablePath, tableDocumentLimit + 1, text, why)) {
        std::fprintf(stderr, "dskward: %s: cannot be read: %s\n", name.c_str(), why.c_str());
        return statusMisused;
    }
    JsonValue document;
    if (text.size() > tableDocumentLimit) {
        std::fprintf(stderr, "dskward: %s: not a table: it is larger than 1 MiB\n", name.c_str());
        return statusFailed;
    }
    if (!parseJson(text, document, why)) {
        std::fprintf(stderr, "dskward: %s: not JSON: %s\n", name.c_str(), why.c_str());
        return statusFailed;
    }
    static DriverTable file;
    std::vector<std::string> faults;
    if (!readJsonTable(document, file, faults)) {
        for (const std::string& fault : faults)
            std::fprintf(stderr, "dskward: %s: %s\n", name.c_str(), fault.c_str());
        return statusFailed;
    }
    // Neighbours of one mode merged, as --save merges the rows --list shows; a driver file's own
    // table has none, so a dumped file comes back byte for byte.
    static IntervalTable rows;
    fillRows(file, rows);
    rows.optimize();
    std::string failure;
    if (buildDriverImage(rows) != imageLength ||
        !checkDriverFile(std::vector<uint8_t>(imageTemplate, imageTemplate + imageLength), file, failure)) {
        std::fprintf(stderr, "dskward: %s: its table makes no driver file: %s\n", name.c_str(), failure.c_str());
        return statusFailed;
    }
    return writeBuiltImage(path, file.count);
}
