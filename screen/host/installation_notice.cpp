// Nothing is installed into memory on Linux (the emulated PC's keep-resident call refuses), so
// nothing is announced: the Linux build's --save writes the driver file and says so itself.
#include "screen/installation_notice.h"

void announceInstallation(const char*, const char*) {}
