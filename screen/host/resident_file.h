// Installing into memory has no meaning on Linux. There the installation ends by writing the image,
// exactly as it would have been copied over the program, to a driver file (the --save option).
#pragma once

// The file the installation writes; null: none was named.
void setResidentFile(const char* path);

// The line on the extended disk functions that the report of the written file ends with.
void setResidentProtection(const char* line);
