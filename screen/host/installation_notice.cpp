// The host installs nothing into memory: its dosKeepResident writes the driver file and says so,
// with the protection line, which is true of the file.
#include "screen/installation_notice.h"

#include "screen/host/resident_file.h"

void announceInstallation(const char*, const char* protection) { setResidentProtection(protection); }
