/*
 * Runs outside commands under a time limit and uses them to copy files between the host and FAT
 * images. The copy functions hand mcopy an image name, as mtoolsImage builds it, and address its
 * root folder as "::". Reading an image goes through a temporary host file, which readHostBytes
 * then loads.
 */
#include "tests/freedos/image_files.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "tests/tmux/tmux_session.h"

namespace fs = std::filesystem;

int runBounded(const std::string& shellCommand, std::string& output, int seconds)
{
    output.clear();
    // Quoting the whole command keeps its own pipes and redirections inside the inner shell, so
    // the limit covers all of it. At the limit timeout ends it with status 124, which counts as
    // failure; what survives is killed 5 seconds later.
    std::string command = "timeout -k 5 " + std::to_string(seconds) + " sh -c " + shellQuote(shellCommand) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return 0;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), n);
    int status = pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string mtoolsImage(const fs::path& image, uint64_t byteOffset)
{
    std::string name = fs::absolute(image).string();
    return byteOffset ? name + "@@" + std::to_string(byteOffset) : name;
}

int copyIntoImage(const std::string& image, const fs::path& source, const std::string& dosName, std::string& error)
{
    std::string output;
    if (runBounded("mcopy -o -i " + shellQuote(image) + " " + shellQuote(source.string()) + " " + shellQuote("::" + dosName), output))
        return 1;
    error = "mcopy " + source.string() + " to " + image + "::" + dosName + ": " + output;
    return 0;
}

int readFromImage(const std::string& image, const std::string& dosName, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    char pattern[] = "/tmp/freedos-file-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd < 0)
        return 0;
    // mkstemp has created the file to reserve its name; -n lets mcopy overwrite it without asking.
    close(fd);
    std::string output;
    int ok = runBounded("mcopy -o -n -i " + shellQuote(image) + " " + shellQuote("::" + dosName) + " " + shellQuote(pattern), output);
    if (ok)
        bytes = readHostBytes(pattern);
    std::remove(pattern);
    return ok;
}

std::vector<uint8_t> readHostBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int writeHostBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    // Closing first flushes the buffer, so that good() also reports a write that fails this late.
    out.close();
    return out.good();
}
