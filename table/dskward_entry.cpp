// Entry of DSKWARD.COM.
#include "table/dskward_main.h"

int main(int argc, char** argv) { return runDskward(argc, argv); }
