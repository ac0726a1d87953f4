// The notice the command line gives just before the filter becomes resident. Only a platform that
// really installs into memory shows it; the Linux build writes a driver file instead and reports
// that when the file is written.
#pragma once

void announceInstallation(const char* notice);
