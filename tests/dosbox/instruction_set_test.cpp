// The .COM programs must run on a 386: nothing the compiler emitted may need a later processor.
// DOSBox runs every end-to-end test with cputype=386; this test also reads the code itself.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/dosbox/dosbox_harness.h"

namespace {
// The code's load addresses from the link map: from the first to the end of the last code section
// (the entry jump, the code, the code that runs after installing's copy); the rest is data.
bool codeRange(const std::string& name, unsigned long* start, unsigned long* end)
{
    std::ifstream map(builtFile("dos/" + name + ".map"));
    std::string line;
    const std::regex code(R"(^\.(entry|text|textAfterCopy)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+))");
    std::smatch m;
    bool found = false;
    while (std::getline(map, line)) {
        if (std::regex_search(line, m, code)) {
            unsigned long first = std::stoul(m[2], nullptr, 16), size = std::stoul(m[3], nullptr, 16);
            if (!found || first < *start)
                *start = first;
            if (!found || first + size > *end)
                *end = first + size;
            found = true;
        }
    }
    return found;
}

// The file is loaded at 0x100, so a load address is its file offset plus 0x100.
std::string disassemble(const std::string& name, unsigned long start, unsigned long end)
{
    std::ostringstream command;
    command << "objdump -D -b binary -mi386 -Maddr16,data16 --start-address=0x" << std::hex << (start - 0x100)
            << " --stop-address=0x" << (end - 0x100) << " '" << builtProgram(name).string() << "' 2>&1";
    std::string text;
    FILE* pipe = popen(command.str().c_str(), "r");
    if (!pipe)
        return text;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        text.append(buffer.data(), n);
    pclose(pipe);
    return text;
}

TEST(InstructionSet, ComProgramsUseNothingBeyondThe386)
{
    // 486 and later: bswap, cmpxchg, xadd, invd, wbinvd, invlpg; Pentium: cpuid, rdtsc, cmpxchg8b,
    // cmov; and any SSE or x87 register use the freestanding flags must have kept out.
    const std::regex later(R"(\t(bswap|cmpxchg|xadd|invd|wbinvd|invlpg|cpuid|rdtsc|cmpxchg8b|cmov[a-z]*|rdmsr|wrmsr)\b|%xmm|%mm[0-7]|%st\b)");
    for (const char* name : {"DSKWARD.COM", "HIDELETR.COM"}) {
        unsigned long start = 0, end = 0;
        ASSERT_TRUE(codeRange(name, &start, &end)) << name;
        std::string code = disassemble(name, start, end);
        ASSERT_NE(code.find("file format binary"), std::string::npos) << code;
        std::smatch m;
        EXPECT_FALSE(std::regex_search(code, m, later)) << name << ": " << m.str();
    }
}
}  // namespace
