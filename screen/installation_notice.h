// The notice the command line gives just before the filter becomes resident, and what the filter
// does with the extended disk functions. Only a platform that really installs into memory shows the
// notice; the Linux build writes a driver file instead and reports that, with the protection line,
// once the file is written.
#pragma once

// notice: "the filter is resident"; protection: one line on the extended disk functions.
void announceInstallation(const char* notice, const char* protection);
