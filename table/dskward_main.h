// The main routine of dskward: the editor, the usage text, or installation from the command line.
#pragma once

int runDskward(int argc, char** argv);

// The banner that ends the editor and the usage text; returns the exit status that follows it:
// 10, or 255 when it could not be written.
int writeBanner();
