// `dskward --disk IMAGE --save FILE ARGUMENTS`: what DSKWARD.COM does with drive arguments, the
// generator's run from the survey to the built image, with the image written to FILE instead of
// installed into memory. It is written whole or not at all, by the rules of every file the Linux
// build writes (screen/host/whole_file_write.h).
#pragma once

// argv[1] to argv[argc - 1]: the drive arguments, in order. 0 when written, 3 when written but a
// drive argument changed nothing; 1 after one line on standard error when the file could not be
// written (then nothing was) or standard output failed.
int saveDriverFileFromArguments(const char* path, int argc, char** argv);
