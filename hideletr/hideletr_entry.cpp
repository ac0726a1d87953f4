#include "hideletr/drive_disabler.h"

int main(int argc, char** argv) { return runDriveDisabler(argc, argv); }
