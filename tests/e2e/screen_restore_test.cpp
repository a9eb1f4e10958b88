// Every window that opens over another and closes again leaves the whole
// screen exactly as it found it: help, the change-password dialog, message
// boxes, the drop-down list and the system menu over the setup dialog, and
// the password prompt and notice over a saver that draws nothing.
#include "support/e2e_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::click;
using testing_support::count_changed;
using testing_support::key;
using testing_support::pause;
using testing_support::Picture;
using testing_support::Point;
using testing_support::run_zorvane;
using testing_support::RunOptions;
using testing_support::setup_point;
using testing_support::shoot;
using testing_support::shot;
using testing_support::TempWindowsDir;
using testing_support::type;

const Point help_button = setup_point(187, 52);

// From "Sound", where the focus starts: OK, Cancel, "&Password Protected",
// Help, the count of line 1 and its colour list.
constexpr int help_stop = 4, count_stop = 5, list_stop = 6;

// Checks "&Password Protected", puts the focus on OK (where it is once the
// change-password dialog has gone) and opens that dialog.
const std::string focus_ok = key("Alt+P") + key("Shift+Tab", 3);
const std::string open_password = key("Alt+P") + key("Alt+S") + pause;

const std::string secret_ini =
    "[ScreenSaver]\nPassword=SECREQ\n[ScreenSaver.Quivera]\nPWProtected=1\n";
const std::string still_saver = secret_ini + "Line1=0\nLine2=0\nLine3=0\n";

struct Case {
    const char* name;
    const char* mode; // the command line
    std::string ini;
    std::map<std::string, std::string> env;
    std::string ready; // from the start to the screen before the window opens
    std::string open;  // opens the window
    std::string close; // closes it again
};

TEST(ScreenRestore, AWindowThatClosesLeavesTheScreenAsItFoundIt) {
    const Case cases[] = {
        {"help by F1 over setup", "/c", "", {}, "", key("F1"), key("Escape")},
        {"help by its button over setup",
         "/c",
         "",
         {},
         key("Tab", help_stop),
         click(help_button),
         key("Escape")},
        {"help by F1 in a count over setup",
         "/c",
         "",
         {},
         key("Tab", count_stop),
         key("F1"),
         key("Escape")},
        {"a colour list over setup",
         "/c",
         "",
         {},
         key("Tab", list_stop),
         key("Alt+Down"),
         key("Escape")},
        {"the system menu of setup", "/c", "", {}, "", key("Alt+Space"), key("Escape")},
        {"the box that says the settings were not saved",
         "/c",
         "",
         {{"WIN16_FAIL", "WritePrivateProfileString"}},
         "",
         key("Return"),
         key("Return")},
        {"change password over setup, cancelled",
         "/c",
         "",
         {},
         focus_ok,
         key("Alt+S"),
         key("Escape")},
        {"change password over setup, a password set",
         "/c",
         "",
         {},
         focus_ok,
         key("Alt+S") + type("secret") + key("Tab") + type("secret"),
         key("Return")},
        {"help over change password", "/c", "", {}, open_password, key("F1"), key("Escape")},
        {"the box that says the new passwords differ",
         "/c",
         "",
         {},
         open_password,
         type("abc") + key("Tab") + type("abd") + key("Return"),
         key("Return")},
        {"the box that says the old password is wrong",
         "/c",
         secret_ini,
         {},
         key("Alt+S") + pause,
         type("wrong") + key("Return"),
         key("Return")},
        {"the box that says the password was not saved",
         "/c",
         "",
         {{"WIN16_FAIL", "WritePrivateProfileString"}},
         open_password + type("secret") + key("Tab") + type("secret"),
         key("Return"),
         key("Return")},
        {"the box that says help cannot start",
         "/c",
         "",
         {{"WIN16_FAIL", "WinHelp"}},
         open_password,
         key("F1"),
         key("Return")},
        {"the prompt over the desktop",
         "/s",
         still_saver + "ClearScreen=0\n",
         {},
         "",
         key("a"),
         key("Escape")},
        {"the prompt over black",
         "/s",
         still_saver + "ClearScreen=1\n",
         {},
         "",
         key("a"),
         key("Escape")},
        {"the notice over the prompt",
         "/s",
         still_saver + "ClearScreen=0\n",
         {},
         "",
         key("a") + pause + type("wrong") + key("Return") + "wait 2000\n", // the notice's delay
         key("Return")},
    };
    const struct { int width, height; } screens[] = {{640, 480}, {800, 600}};
    for (const auto& screen : screens)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(screen.width));
            TempWindowsDir dir;
            if (!c.ini.empty())
                dir.write("control.ini", c.ini);
            RunOptions options{.args = {c.mode},
                               .script = "wait 200\n" + c.ready + pause + shoot(dir, "before.png") +
                                         c.open + pause + shoot(dir, "open.png") + c.close + pause +
                                         shoot(dir, "after.png"),
                               .windir = dir.path(),
                               .width = screen.width,
                               .height = screen.height,
                               .env = c.env};
            run_zorvane(options);
            Picture before = shot(dir, "before.png");
            EXPECT_GT(count_changed(before, shot(dir, "open.png")), 1000);
            EXPECT_EQ(count_changed(before, shot(dir, "after.png")), 0);
        }
}

} // namespace
