// The .COM programs must run on a 386: nothing the compiler emitted may need a later processor.
// DOSBox runs every end-to-end test with cputype=386; this test also reads the code itself.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <regex>
#include <string>

#include "tests/dosbox/dosbox_harness.h"

namespace {
std::string disassemble(const std::string& path)
{
    std::string command = "objdump -D -b binary -mi386 -Maddr16,data16 '" + path + "' 2>&1";
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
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
        std::string code = disassemble(builtProgram(name).string());
        ASSERT_NE(code.find("file format binary"), std::string::npos) << code;
        std::smatch m;
        EXPECT_FALSE(std::regex_search(code, m, later)) << name << ": " << m.str();
    }
}
}  // namespace
