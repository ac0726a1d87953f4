// `dskward --disk IMAGE --save FILE ARGUMENTS`: what DSKWARD.COM does with drive arguments, the
// generator's run from the survey to the built image, with the image written to FILE instead of
// installed into memory. And `dskward --table TABLE.json --save FILE`: the driver file of a table
// that --dump --json or --list --json wrote (linux/json_table_reading.h). Either is written whole
// or not at all, by the rules of every file the Linux build writes
// (screen/host/whole_file_write.h); a file written into a file system on an attached disk gets a
// line that the disk's image changes with it.
#pragma once

// argv[1] to argv[argc - 1]: the drive arguments, in order. 0 when written, 3 when written but a
// drive argument changed nothing; 1 after one line on standard error when the file could not be
// written (then nothing was) or standard output failed.
int saveDriverFileFromArguments(const char* path, int argc, char** argv);

// 0 when written; 2 when the table's file cannot be read; 1 after a line for each fault when it
// is no JSON or its table no driver file's (nothing is written then), or when the file could not
// be written or standard output failed.
int saveDriverFileFromTable(const char* tablePath, const char* path);
