// The command lines that Windows gives a screen saver, and those that stay
// the program's own.
#include "win32/startup/command_line.h"

#include <gtest/gtest.h>

namespace {

using win32::SaverCommand;
using Kind = SaverCommand::Kind;

// One row pairs a raw command line with both fields the parser must return for it.
struct LineCase {
    const wchar_t* line;
    Kind kind;
    // Zero stands for no window number given as well as for one that cannot be read.
    uint64_t window;
};

TEST(WindowsCommandLine, WindowsFormsAndTheProgramsOwn) {
    // The switch letter counts in either case after / or -, but only standing alone: "/cat" falls
    // back to Program. A bad number keeps the kind and gives window 0; 2^64 must not be clamped to
    // UINT64_MAX, the largest value accepted.
    const LineCase cases[] = {
        {L"/p 1234", Kind::Preview, 1234},
        {L"/P:1234", Kind::Preview, 1234},
        {L"-p\t 77 ", Kind::Preview, 77},
        {L"/p", Kind::Preview, 0},
        {L"/p x12", Kind::Preview, 0},                  // no number: nowhere to draw
        {L"/p 18446744073709551616", Kind::Preview, 0}, // more than 64 bits
        {L"/p 18446744073709551615", Kind::Preview, UINT64_MAX},
        {L"/c", Kind::Setup, 0},
        {L"/c:5", Kind::Setup, 5},
        {L" -C:5", Kind::Setup, 5},
        {L"/a 99", Kind::ChangePassword, 99},
        {L"/A", Kind::ChangePassword, 0},
        {L"/s", Kind::Program, 0},
        {L"", Kind::Program, 0},
        {L"c", Kind::Program, 0},
        {L"/cat", Kind::Program, 0},
        {L"/x 1", Kind::Program, 0},
        {L"--root", Kind::Program, 0},
    };
    for (const LineCase& c : cases) {
        SaverCommand command = win32::parse_saver_command(c.line);
        EXPECT_EQ(command.kind, c.kind)
            << "line \"" << testing::PrintToString(std::wstring(c.line));
        EXPECT_EQ(command.window, c.window) << testing::PrintToString(std::wstring(c.line));
    }
}

TEST(WindowsCommandLine, RunLinesAreThoseOfTheProgramsDispatch) {
    // The whole line must be the letter s in either case, with at most one / or - before it.
    for (const wchar_t* line : {L"/s", L"-s", L"s", L"/S", L"-S", L"S"})
        EXPECT_TRUE(win32::is_run_line(line)) << testing::PrintToString(std::wstring(line));
    // Stricter than parse_saver_command, which takes " -C:5": here a blank on either side or a
    // colon suffix refuses the line.
    for (const wchar_t* line : {L" /s", L"/s ", L"/s:1", L"/ss", L"", L"/c", L"/p 1"})
        EXPECT_FALSE(win32::is_run_line(line)) << testing::PrintToString(std::wstring(line));
}

} // namespace
