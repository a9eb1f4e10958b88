// The saver as xsecurelock's saver module, named in XSECURELOCK_SAVER with
// no wrapper: xsecurelock runs it as `SAVER -root` with XSCREENSAVER_WINDOW
// naming a window of its own, and the saver draws there until the locker
// ends it.
#include "support/test_support.h"
#include "support/x11_saver.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <csignal>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// Starts xsecurelock on a test display with the saver's path in its environment, then follows the
// saver from outside: its process, its arguments and environment, and the pixels that appear on
// the screen. The window number read from the saver's environment leads to the rectangle that is
// searched for the lines. At the end the locker gets SIGTERM, and both it and the saver must be
// gone within a time limit.
TEST(UnderXsecurelock, TheSaverDrawsInTheLockersWindowUntilTheLockerEnds) {
    std::string missing = missing_programs({"Xvfb", "openbox", "xsecurelock"});
    if (!missing.empty())
        GTEST_SKIP() << "not installed: " << missing;
    XDesktop desktop;
    ASSERT_EQ(desktop.start(), "");
    TempDir dir("quivera-xsecurelock");
    dir.write("control.ini", saver_ini({}));

    const std::string exe = zorvane_exe();
    ChildSpec spec = desktop.on_display({.argv = {"xsecurelock"}});
    spec.env["XSECURELOCK_SAVER"] = exe;
    spec.env["WIN16_WINDIR"] = dir.path();
    spec.env["XDG_RUNTIME_DIR"] = dir.path();
    // The spec asks for no clean environment, so values set where the test runs are removed by
    // name. With XSCREENSAVER_WINDOW gone, the one found in the saver below has to come from the
    // locker.
    spec.unset = {"WIN16_HOST",  "WIN16_SCREEN", "WIN16_SCRIPT",       "WIN16_CLOCK",
                  "WIN16_TRACE", "WIN16_FAIL",   "XSCREENSAVER_WINDOW"};
    suppress_library_leaks(spec, dir);
    ChildProcess locker(spec);
    ASSERT_EQ(locker.error(), "");

    std::vector<pid_t> savers;
    ASSERT_TRUE(wait_until(
        [&] {
            savers = processes_of(exe, dir.path());
            return !savers.empty() || !locker.running();
        },
        milliseconds(15000), milliseconds(50)))
        << "xsecurelock started no zorvane; " << locker.err();
    ASSERT_FALSE(savers.empty()) << "xsecurelock ended: " << locker.err();
    ASSERT_EQ(savers.size(), 1u);
    std::string argv = read_file("/proc/" + std::to_string(savers.front()) + "/cmdline");
    // Arguments in cmdline are separated by NUL bytes, so the leading NUL makes -root start an
    // argument: --root would not match. The length 6 is given because a plain C string would end
    // at that NUL.
    EXPECT_NE(argv.find(std::string("\0-root", 6)), std::string::npos) << "not started as a hack";
    const std::string given = environment_value(savers.front(), "XSCREENSAVER_WINDOW");
    ASSERT_FALSE(given.empty()) << "the saver has no XSCREENSAVER_WINDOW";
    const Window window = std::stoul(given, nullptr, 0);

    const XRect rect = desktop.window_rect(window);
    ASSERT_GT(rect.width, 0) << "the locker's window " << given << " is gone";
    // All three lines, in the window that covers the screen.
    EXPECT_EQ(rect, desktop.screen());
    EXPECT_TRUE(wait_until(
        [&] {
            Pixels now = desktop.image(rect);
            for (uint32_t colour : line_colours)
                if (now.count([&](uint32_t rgb) { return rgb == colour; }) == 0)
                    return false;
            return true;
        },
        milliseconds(15000), milliseconds(50)))
        << "no lines in the locker's window " << to_string(rect) << "; " << locker.err();

    locker.signal(SIGTERM);
    EXPECT_TRUE(locker.wait_exit(milliseconds(10000)));
    EXPECT_TRUE(wait_until([&] { return processes_of(exe, dir.path()).empty(); },
                           milliseconds(10000), milliseconds(50)))
        << "zorvane still runs after the locker ended";
}

} // namespace
