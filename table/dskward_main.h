// The main routine of dskward: the editor, the usage text, or installation from the command line.
#pragma once

int runDskward(int argc, char** argv);
