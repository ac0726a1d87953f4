// What the Linux build prints on standard output must arrive: a full disk or a closed pipe behind
// it is a failure like any other, told in one line on standard error.
#pragma once

// Flushes standard output. 1 when everything printed reached it; 0 after the line
// "dskward: standard output: ..." on standard error.
int finishStandardOutput();
