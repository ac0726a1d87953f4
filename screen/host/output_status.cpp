#include "screen/host/output_status.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int finishStandardOutput()
{
    errno = 0;
    int flushed = std::fflush(stdout) == 0;
    int error = errno;
    if (flushed && !std::ferror(stdout))
        return 1;
    std::fprintf(stderr, "dskward: standard output: %s\n", error ? std::strerror(error) : "a write failed");
    return 0;
}
