#include "linux/edit_driver_file.h"

#include <cstdio>
#include <cstring>

#include "driver/save_driver_file.h"
#include "editor/run_editor.h"
#include "editor/table_view.h"
#include "linux/attached_disks.h"
#include "linux/driver_dump.h"
#include "screen/host/edited_file_notice.h"
#include "screen/host/shown_name.h"
#include "table/driver_file_rows.h"
#include "table/dskward_main.h"
#include "table/exit_status.h"
#include "table/generator_run.h"

namespace {
struct IgnoredLines : LineOutput {
    void line(const char*) override {}
};

// The save dialog's field reads its name up to the first NUL and without blanks at its end, in
// at most 39 characters: a name the field could not give back would save elsewhere.
int fitsNameField(const char* path)
{
    size_t length = std::strlen(path);
    return length > 0 && length <= longestFileName && path[length - 1] != ' ';
}
}  // namespace

int editDriverFile(const char* path)
{
    static DriverTable file;
    if (int status = loadDriverFile(path, file))
        return status;
    if (!fitsNameField(path)) {
        std::fprintf(stderr, "dskward: %s: the save dialog holds a name of up to %d characters without a blank at "
                     "its end; give the file by a shorter name (from its own folder, say)\n", shownName(path).c_str(),
                     (int)longestFileName);
        return statusMisused;
    }
    // As before the editor: the geometry each disk is read with.
    sayAttachedDisks();
    // The survey's rows tell the file's rows their kinds and letters; the editor's notice row
    // says what the survey has to say.
    IgnoredLines untold;
    GeneratorRun run(workingTable, 0, nullptr, untold);
    run.build = 0;
    runGenerator(run);
    rowsOfDriverTable(file, initialTable, workingTable);
    offerFileName(path);
    sayTableIsEdited(1);
    runEditorOnWorkingTable();
    sayTableIsEdited(0);
    offerFileName(nullptr);
    return writeBanner();
}
