// Entry of the Linux dskward: host options first, the rest goes to the main routine unchanged.
#include "table/dskward_main.h"

int main(int argc, char** argv) { return runDskward(argc, argv); }
