// The host installs nothing into memory: its dosKeepResident writes the driver file and says so.
#include "screen/installation_notice.h"

void announceInstallation(const char*) {}
