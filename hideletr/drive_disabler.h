// hideletr: disables DOS drive letters, one per argument, from the last argument to the first.
#pragma once

// Exit status: every named drive disabled.
enum { disablerAllDisabled = 0, disablerCallFailed = 1, disablerNoArgument = 2 };

int runDriveDisabler(int argc, char** argv);
