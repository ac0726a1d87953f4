// `dskward --edit FILE`: the editor on the table of an existing driver file, so that a saved
// protection is changed without starting again from the survey. The disks are surveyed as for the
// editor, so the rows at their structures get their kinds and letters back; F2 (and ESC, Y)
// offers FILE's name.
#pragma once

// Ends as the editor does, with the banner: 10 (255 when the banner could not be written). Before
// the editor opens: 1 when FILE is not a driver file, 2 when it cannot be read or its name does not
// fit the save dialog's field (39 characters), each after one line on standard error.
int editDriverFile(const char* path);
