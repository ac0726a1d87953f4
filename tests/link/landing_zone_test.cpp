// The link of a .COM program is where a landing-zone slip must show: installing copies the image
// over PSP:0100h.. (871 bytes behind the 3-byte entry jump), so the code that runs during and after
// the copy must lie behind it and must call nothing in front of it. Each case links a small
// program of a few files with the DOS build's own flags and linker script, the code that runs
// after the copy marked as the real code is (screen/bios_dos.h: RUNS_AFTER_COPY), since the script
// places code by that mark.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/fixtures/scratch_folder.h"

namespace {
namespace fs = std::filesystem;

// From the entry jump at 0x100 through the 871 bytes that the copy may reach.
const unsigned long landingZoneEnd = 0x100 + 3 + 871;

// The entry, in the entry jump's section, and a little code that has finished before the copy.
const char entrySource[] = R"(
void early();
[[noreturn]] void installIntoMemory(unsigned char exitStatus);
extern "C" __attribute__((section(".text.entry"))) void _start() { early(); installIntoMemory(0); }
)";
const char earlySource[] = R"(
volatile int surveyed;
__attribute__((noinline)) void early() { surveyed = 1; }
)";
#define AFTER_COPY "__attribute__((section(\".afterCopy\"), noinline, noclone)) "
const char residentSource[] = AFTER_COPY R"(
[[noreturn]] void dosKeepResident() { asm volatile("int $0x27"); __builtin_unreachable(); }
)";
const char installSource[] = R"(
[[noreturn]] void dosKeepResident();
)" AFTER_COPY R"([[noreturn, gnu::externally_visible]] void installIntoMemory(unsigned char) { dosKeepResident(); }
)";
// After the copy, a call into the code that finished before it.
const char installCallingEarlySource[] = R"(
void early();
[[noreturn]] void dosKeepResident();
)" AFTER_COPY R"([[noreturn, gnu::externally_visible]] void installIntoMemory(unsigned char) { early(); dosKeepResident(); }
)";
// installIntoMemory without its mark.
const char installUnmarkedSource[] = R"(
[[noreturn]] void dosKeepResident();
[[noreturn, gnu::externally_visible]] void installIntoMemory(unsigned char) { dosKeepResident(); }
)";
// An inline function that both sides use, not inlined: the linker keeps the copy of the object it
// meets first, here one that finished before the copy (driver/build_driver_image.cpp links first).
const char sharedHeader[] = R"(
#pragma once
__attribute__((noinline, noipa)) inline int checkedWord(volatile int* word) { return *word + 1; }
)";
const char builderSource[] = R"(
#include "shared.h"
volatile int built;
int buildDriverImage() { return checkedWord(&built); }
)";
const char installSharingSource[] = R"(
#include "shared.h"
[[noreturn]] void dosKeepResident();
volatile int kept;
)" AFTER_COPY R"([[noreturn, gnu::externally_visible]] void installIntoMemory(unsigned char) { checkedWord(&kept); dosKeepResident(); }
)";

struct Linked {
    bool compiled = false;
    int status = -1;
    std::string log;
    std::string symbols;   // nm of the ELF file
};

std::string readAll(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compiles the .cpp files (relative path -> source) in a scratch folder and links them in order.
Linked link(const std::map<std::string, std::string>& files, bool installsIntoMemory)
{
    const std::string compiler = std::string("timeout 60 ") + DOS_CXX;
    ScratchFolder folder("landing-zone");
    std::string objects;
    Linked result;
    for (const auto& [path, source] : files) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << source;
    }
    for (const auto& [path, source] : files) {
        if (fs::path(path).extension() != ".cpp")
            continue;
        // Objects where CMake puts them: below the target's folder, by the source's path.
        std::string object = "program.dir/" + path + ".o";
        fs::create_directories(fs::path(object).parent_path());
        std::string command = compiler + " " + DOS_CXX_FLAGS + " -c " + path + " -o " + object +
                              " >> build.log 2>&1";
        if (std::system(command.c_str()) != 0) {
            result.log = readAll("build.log");
            return result;
        }
        objects += " " + object;
    }
    result.compiled = true;
    // The DOS build compiles the whole program again at the link (link-time optimisation), with
    // the same flags.
    std::string command = compiler + (installsIntoMemory ? " -Wl,--defsym=installsIntoMemory=1 " : " ") +
                          DOS_CXX_FLAGS + " " + DOS_LINK_FLAGS + objects + " -o program.elf >> build.log 2>&1";
    result.status = std::system(command.c_str());
    if (result.status == 0)
        std::system("timeout 60 nm program.elf > symbols.txt 2>&1");
    result.log = readAll("build.log");
    result.symbols = readAll("symbols.txt");
    return result;
}

// The address of a symbol in nm's listing, or 0.
unsigned long address(const std::string& symbols, const std::string& name)
{
    std::istringstream lines(symbols);
    std::string value, type, symbol;
    while (lines >> value >> type >> symbol)
        if (symbol == name)
            return std::stoul(value, nullptr, 16);
    return 0;
}

std::map<std::string, std::string> program(const char* install)
{
    return {{"dos/entry.cpp", entrySource},
            {"table/disk_survey.cpp", earlySource},
            {"screen/dos/resident.cpp", residentSource},
            {"driver/install_into_memory.cpp", install}};
}

TEST(LandingZone, TheCodeAfterTheCopyStartsBehindTheZoneOnlyInTheProgramThatInstalls)
{
    Linked installer = link(program(installSource), true);
    ASSERT_EQ(installer.status, 0) << installer.log;
    // Far less code than the zone holds: the code after the copy waits behind it all the same,
    // right behind it, in the order the whole-program compile gives.
    unsigned long install = address(installer.symbols, "_Z17installIntoMemoryh");
    unsigned long keep = address(installer.symbols, "_Z15dosKeepResidentv");
    EXPECT_LT(address(installer.symbols, "_Z5earlyv"), landingZoneEnd);
    EXPECT_EQ(install < keep ? install : keep, landingZoneEnd);
    EXPECT_GT(install > keep ? install : keep, landingZoneEnd);

    Linked other = link(program(installSource), false);
    ASSERT_EQ(other.status, 0) << other.log;
    install = address(other.symbols, "_Z17installIntoMemoryh");
    EXPECT_GT(install, 0x100u);
    EXPECT_LT(install, 0x100u + 0x100);
}

TEST(LandingZone, CodeAfterTheCopyThatReachesCodeInFrontOfItFailsTheLink)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
    } cases[] = {
        {"a call of a function of another file", program(installCallingEarlySource)},
        {"an inline function kept from an object in front", [] {
             auto files = program(installSharingSource);
             files["driver/shared.h"] = sharedHeader;
             files["driver/build_driver_image.cpp"] = builderSource;
             return files;
         }()},
    };
    for (const Case& c : cases) {
        Linked linked = link(c.files, true);
        ASSERT_TRUE(linked.compiled) << c.what << "\n" << linked.log;
        EXPECT_NE(linked.status, 0) << c.what;
        EXPECT_NE(linked.log.find("prohibited cross reference"), std::string::npos) << c.what << "\n" << linked.log;
    }
}

TEST(LandingZone, InstallIntoMemoryWithoutItsMarkFailsTheLink)
{
    Linked linked = link(program(installUnmarkedSource), true);
    ASSERT_TRUE(linked.compiled) << linked.log;
    EXPECT_NE(linked.status, 0);
    EXPECT_NE(linked.log.find("installIntoMemory must lie behind the landing zone"), std::string::npos) << linked.log;
}
}  // namespace
