// A lock that cannot lock says so and ends: another client holds the
// keyboard or the pointer, or there is no X server at all. A grab let go
// soon enough is taken.
#include "support/x11_saver.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cctype>
#include <string>

using namespace testing_support;

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Another client, with a connection of its own, holding a grab.
class GrabHolder {
  public:
    GrabHolder(const XDesktop& desktop, bool keyboard) : keyboard_(keyboard) {
        x_ = XOpenDisplay(desktop.display().c_str());
        if (!x_)
            return;
        Window root = DefaultRootWindow(x_);
        int result = keyboard
                         ? XGrabKeyboard(x_, root, False, GrabModeAsync, GrabModeAsync, CurrentTime)
                         : XGrabPointer(x_, root, False, ButtonPressMask, GrabModeAsync,
                                        GrabModeAsync, None, None, CurrentTime);
        XSync(x_, False);
        held_ = result == GrabSuccess;
    }
    ~GrabHolder() {
        if (x_)
            XCloseDisplay(x_);
    }
    GrabHolder(const GrabHolder&) = delete;
    GrabHolder& operator=(const GrabHolder&) = delete;

    bool held() const { return held_; }
    void let_go() {
        if (keyboard_)
            XUngrabKeyboard(x_, CurrentTime);
        else
            XUngrabPointer(x_, CurrentTime);
        XSync(x_, False);
        held_ = false;
    }

  private:
    bool keyboard_;
    Display* x_ = nullptr;
    bool held_ = false;
};

struct GrabCase {
    const char* name;
    bool keyboard;
};
void PrintTo(const GrabCase& c, std::ostream* os) {
    *os << c.name;
}

class GrabHeldElsewhere : public testing::TestWithParam<GrabCase> {
  protected:
    void SetUp() override {
        std::string missing = missing_programs({"Xvfb", "openbox", "xdotool"});
        if (!missing.empty())
            GTEST_SKIP() << "not installed: " << missing;
        ASSERT_EQ(desktop_.start(), "");
    }

    XDesktop desktop_;
};

TEST_P(GrabHeldElsewhere, ProtectedSaverGivesUpWithStatusTwoAndSaysWhich) {
    const GrabCase& c = GetParam();
    GrabHolder holder(desktop_, c.keyboard);
    ASSERT_TRUE(holder.held());
    SaverRun saver(desktop_, {.protect = true});

    // It retries for a while, then ends: never a lock without the grab.
    std::optional<int> code = saver.process().wait_exit(milliseconds(12000));
    ASSERT_TRUE(code) << "still running while another client holds the grab; " << saver.report();
    // 2: the saver could not start, told apart from setup's 1.
    EXPECT_EQ(*code, 2) << saver.report();
    std::string err = lower(saver.process().err());
    EXPECT_NE(err.find("grab"), std::string::npos) << err;
    EXPECT_NE(err.find(c.keyboard ? "keyboard" : "pointer"), std::string::npos) << err;
    EXPECT_TRUE(saver.new_windows().empty()) << "a window stayed mapped";
}

TEST_P(GrabHeldElsewhere, GrabLetGoSoonIsTakenAndTheSaverLocks) {
    const GrabCase& c = GetParam();
    GrabHolder holder(desktop_, c.keyboard);
    ASSERT_TRUE(holder.held());
    SaverRun saver(desktop_, {.protect = true});
    // A second and a half of the saver trying, then the other client lets go.
    EXPECT_FALSE(saver.process().wait_exit(milliseconds(1500))) << saver.report();
    holder.let_go();

    std::string why;
    ASSERT_NE(saver.wait_until_running(why), 0u) << why;
    EXPECT_TRUE(wait_until([&] { return desktop_.keyboard_grabbed_elsewhere(); },
                           milliseconds(5000), milliseconds(50)))
        << "the saver runs without the keyboard";
    EXPECT_TRUE(wait_until([&] { return desktop_.pointer_grabbed_elsewhere(); }, milliseconds(5000),
                           milliseconds(50)))
        << "the saver runs without the pointer";
    EXPECT_TRUE(saver.on_top());
    std::optional<int> code = saver.unlock(why);
    ASSERT_TRUE(code) << why;
    EXPECT_EQ(*code, 0) << saver.report();
}

INSTANTIATE_TEST_SUITE_P(ByAnotherClient, GrabHeldElsewhere,
                         testing::Values(GrabCase{"Keyboard", true}, GrabCase{"Pointer", false}),
                         [](const testing::TestParamInfo<GrabCase>& grab) {
                             return std::string(grab.param.name);
                         });

// DISPLAY names a display that no server has: a message and status 2, at
// once, whatever the mode; never a run that nobody can see.
TEST(NoXServer, SaysSoAndEndsWithStatusTwo) {
    UnusedDisplay unused;
    ASSERT_FALSE(unused.display().empty()) << "no display number is free";
    struct Case {
        const char* host; // WIN16_HOST, nullptr: unset
        const char* mode;
    };
    const Case cases[] = {{nullptr, "/s"}, {"x11", "/s"}, {nullptr, "/c"}, {"x11", "/c"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host ? c.host : "(unset)") + " " + c.mode);
        TempDir windir("quivera-windir");
        windir.write("control.ini", saver_ini({.protect = true}));
        ChildSpec spec{.argv = {zorvane_exe(), c.mode},
                       .env = {{"DISPLAY", unused.display()},
                               {"WIN16_WINDIR", windir.path()},
                               {"XDG_RUNTIME_DIR", windir.path()}},
                       .unset = {"WAYLAND_DISPLAY", "WIN16_SCREEN", "WIN16_SCRIPT", "WIN16_FAIL",
                                 "XSCREENSAVER_WINDOW"}};
        if (c.host)
            spec.env["WIN16_HOST"] = c.host;
        else
            spec.unset.push_back("WIN16_HOST");
        ChildProcess saver(spec);
        std::optional<int> code = saver.wait_exit(milliseconds(5000));
        EXPECT_EQ(code, 2) << (code ? "" : "still running without an X server");
        EXPECT_FALSE(saver.err().empty()) << "ended without a word";
    }
}

} // namespace
