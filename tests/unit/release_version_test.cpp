// One version for the whole release: the Linux program, its manual page, README.TXT on the
// floppy, the FreeDOS package's LSM and the Debian package each name the version the build was
// configured with (the project's version in CMakeLists.txt).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/release_packages.h"

namespace {

// The text between the first `before` and the next `after` behind it, from its first character
// that is not a blank; empty when either is missing.
std::string between(const std::string& text, const std::string& before, const std::string& after)
{
    size_t start = text.find(before);
    if (start == std::string::npos)
        return "";
    start = text.find_first_not_of(' ', start + before.size());
    size_t end = start == std::string::npos ? start : text.find(after, start);
    return end == std::string::npos ? "" : text.substr(start, end - start);
}

TEST(ReleaseVersion, EveryPlaceNamesTheVersionTheBuildWasConfiguredWith)
{
    const std::string floppy = BUILD_DIR "/dist/dskward.img";
    struct Place {
        std::string what, command;
        std::string before, after;   // around the version
    };
    const std::vector<Place> places = {
        {"dskward --version", "'" BUILD_DIR "/bin/dskward' --version", "dskward ", "\n"},
        {"the manual page's header in the Debian package",
         "dpkg-deb --fsys-tarfile '" + debianPackage() + "' | tar -xO ./usr/share/man/man1/dskward.1.gz | gzip -dc | head -1",
         "\" \"dskward ", "\" \"User Commands\""},
        {"README.TXT on the floppy", "mtype -i '" + floppy + "' ::README.TXT", "\r\nVersion ", ". "},
        {"the FreeDOS package's LSM", "unzip -p '" + freedosPackage() + "' APPINFO/DSKWARD.LSM",
         "\r\nVersion:", "\r\n"},
        {"the Debian package's Version", "dpkg-deb --field '" + debianPackage() + "' Version", "", "\n"},
    };
    for (const Place& place : places) {
        ProgramRun read = commandOutput(place.command);
        EXPECT_EQ(read.status, 0) << place.what;
        EXPECT_EQ(between(read.out, place.before, place.after), CONFIGURED_VERSION) << place.what << ":\n" << read.out;
    }
}

}  // namespace
