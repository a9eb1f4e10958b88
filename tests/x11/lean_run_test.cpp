// What a running saver on X holds: the X libraries and the C++ runtime,
// and no more until it needs more: no font stack before the first text
// (the password prompt), no sound library before the first sound, no
// screenshot library and nothing of the Wayland host at all.
#include "support/x11_saver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

const std::vector<std::string> needed = {"Xvfb", "openbox", "xdotool"};

bool maps(pid_t pid, const std::string& library) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(in, line))
        if (line.find(library) != std::string::npos)
            return true;
    return false;
}

TEST(LeanRunOnX, LoadsNothingThatItHasNotNeededYet) {
    std::string missing = missing_programs(needed);
    if (!missing.empty())
        GTEST_SKIP() << "not installed: " << missing;
    XDesktop desktop;
    ASSERT_EQ(desktop.start(), "");
    SaverRun saver(desktop, {.protect = true});
    std::string why;
    ASSERT_NE(saver.wait_until_running(why), 0u) << why;
    const pid_t pid = saver.process().pid();
    ASSERT_TRUE(maps(pid, "libX11")) << "not the process that draws";
    const std::vector<std::string> unneeded = {
        "libSDL2",           "libfontconfig",     "libfreetype",  "libpng",
        "libharfbuzz",       "libglib",           "libasound",    "zorvane-wayland",
        "libwayland-client", "libwayland-cursor", "libxkbcommon", "libffi"};
    for (const std::string& library : unneeded)
        EXPECT_FALSE(maps(pid, library)) << library << " is loaded before anything needs it";
    // The prompt shows its text all the same.
    EXPECT_EQ(saver.unlock(why), 0) << why;
}

} // namespace
