#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hideletr/drive_disabler.h"
#include "tests/fake/fake_dos.h"

namespace {
const std::string banner =
    "\nDrive disable.\tV 1.0\n(c) the dskward maintainers\nEXAMPLE>HIDELETR.COM A: B: G:\n\n";

std::string lines(const std::string& argument) { return "\ndisable drive \n" + argument + "\n"; }

// Runs hideletr on the words given, returning its exit status.
int run(std::vector<std::string> words)
{
    std::vector<std::vector<char>> storage;
    std::vector<char*> argv;
    storage.push_back({'H', 0});
    for (const std::string& w : words)
        storage.emplace_back(w.begin(), w.end()), storage.back().push_back(0);
    for (auto& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    return runDriveDisabler((int)storage.size(), argv.data());
}

class DriveDisabler : public ::testing::Test {
protected:
    void SetUp() override { fakeDos.reset(); }
};

TEST_F(DriveDisabler, NoArgumentPrintsOnlyTheBanner)
{
    EXPECT_EQ(run({}), disablerNoArgument);
    EXPECT_EQ(fakeDos.output, banner);
    EXPECT_TRUE(fakeDos.disableCalls.empty());
}

TEST_F(DriveDisabler, ArgumentsAreHandledLastToFirstWithTheirFirstLetterUpperCased)
{
    EXPECT_EQ(run({"a:", "b:", "g:"}), disablerAllDisabled);
    EXPECT_EQ(fakeDos.output, lines("G:") + lines("B:") + lines("A:"));
    EXPECT_EQ(fakeDos.disableCalls, (std::vector<uint8_t>{6, 1, 0}));
}

TEST_F(DriveDisabler, OnlyTheFirstCharacterChoosesTheDriveAndIsUpperCased)
{
    struct Case {
        const char* argument;
        const char* printed;
        uint8_t drive;
    } cases[] = {
        {"c", "C", 2},
        {"dATA", "DATA", 3},
        {"Zz:", "Zz:", 25},
        {"1:", "1:", (uint8_t)('1' - 'A')},
    };
    for (const Case& c : cases) {
        fakeDos.reset();
        EXPECT_EQ(run({c.argument}), disablerAllDisabled) << c.argument;
        EXPECT_EQ(fakeDos.output, lines(c.printed)) << c.argument;
        EXPECT_EQ(fakeDos.disableCalls, std::vector<uint8_t>{c.drive}) << c.argument;
    }
}

TEST_F(DriveDisabler, AFailedCallPrintsTheBannerAndStops)
{
    fakeDos.disableAnswer = [](uint8_t drive) { return drive != 1; };
    EXPECT_EQ(run({"a:", "b:", "c:"}), disablerCallFailed);
    EXPECT_EQ(fakeDos.output, lines("C:") + lines("B:") + banner);
    EXPECT_EQ(fakeDos.disableCalls, (std::vector<uint8_t>{2, 1}));
}
}  // namespace
