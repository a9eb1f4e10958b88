// What another client on the display can do to a password-protected saver,
// and what it must not achieve. X lets any client move, resize, reshape,
// lower, unmap, reparent or destroy another's window, clear its
// override-redirect attribute and map it again, and send it input. Each of
// these is undone within a moment, so that a witness window behind the saver
// never shows for long; forged input does nothing; the grabs hold, and the
// password typed at the keyboard still ends the saver with 0. Beside them:
// a second saver on the display ends at once, one on another display starts;
// a screen that grows stays covered; a saver whose window cannot be made
// fails.
#include "support/x11_saver.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace testing_support;

namespace {

constexpr unsigned long witness_colour = 0x2E8B57;
constexpr unsigned long root_colour = DesktopOptions{}.background;
// What an attack shows is gone within this.
constexpr milliseconds undo_limit(1500);

std::string hex(Window w) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", w);
    return text;
}

bool python_xlib_installed() {
    return run_command({.argv = {"/usr/bin/python3", "-c", "import Xlib.ext.shape"}}) == 0;
}

// A window of another client behind the saver, of a colour nothing else has.
Window make_witness(const XDesktop& desktop, const XRect& r) {
    Display* x = desktop.x();
    XSetWindowAttributes a{};
    a.override_redirect = True; // where it is put, whatever the screen's size
    a.background_pixel = witness_colour;
    Window w = XCreateWindow(x, desktop.root(), r.x, r.y, static_cast<unsigned>(r.width),
                             static_cast<unsigned>(r.height), 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(x, w);
    XSync(x, False);
    wait_until([&] { return desktop.viewable(w); }, milliseconds(5000));
    return w;
}

// "" when the saver's cover is whole and on top: the topmost window that
// shows is the saver's, override-redirect, over the whole screen, and
// nothing of the desktop (the witness, the root) shows. Else what is wrong.
std::string cover_trouble(const XDesktop& desktop) {
    const XRect screen = desktop.screen();
    std::vector<TopWindow> windows = desktop.stacking();
    for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
        if (!w->viewable || !w->rect.intersects(screen))
            continue;
        if (desktop.window_class(w->id).first != "zorvane")
            return "the topmost window " + hex(w->id) + " at " + to_string(w->rect) +
                   " is not the saver's";
        if (!w->override_redirect)
            return "the saver's window " + hex(w->id) + " is not override-redirect";
        if (!w->rect.contains(screen))
            return "the saver's window is at " + to_string(w->rect) + ", the screen " +
                   to_string(screen);
        int showing = desktop.image().count(
            [](uint32_t rgb) { return rgb == witness_colour || rgb == root_colour; });
        if (showing > 0)
            return std::to_string(showing) + " pixels of the desktop show";
        return "";
    }
    return "no window shows";
}

// The pointer shows nothing: the saver hides it as the pointer moves over
// it (by a pixel, too little to end it), on a new cover too.
bool cursor_hidden(const XDesktop& desktop) {
    ::Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned buttons = 0;
    XQueryPointer(desktop.x(), desktop.root(), &root, &child, &x, &y, &wx, &wy, &buttons);
    desktop.warp_pointer(x > 0 ? x - 1 : x + 1, y);
    std::this_thread::sleep_for(milliseconds(200));
    XFixesCursorImage* image = XFixesGetCursorImage(desktop.x());
    if (!image)
        return false;
    bool blank = true;
    for (int i = 0; i < image->width * image->height; ++i)
        blank = blank && (image->pixels[i] >> 24) == 0;
    XFree(image);
    return blank;
}

// Waits until the cover is whole; what was wrong last when it is not.
std::string wait_until_covered(const XDesktop& desktop, milliseconds limit) {
    std::string trouble;
    wait_until(
        [&] {
            trouble = cover_trouble(desktop);
            return trouble.empty();
        },
        limit, milliseconds(20));
    return trouble;
}

// Another client doing one thing to the cover (tests/x11/attacker.py); ""
// once it has been done, else why not.
std::string attack(const XDesktop& desktop, const std::string& name, Window cover,
                   std::unique_ptr<ChildProcess>& attacker) {
    attacker = std::make_unique<ChildProcess>(desktop.on_display(
        {.argv = {"/usr/bin/python3", std::string(ZORVANE_SOURCE_DIR) + "/tests/x11/attacker.py",
                  name, hex(cover)}}));
    wait_until(
        [&] { return attacker->out().find("done") != std::string::npos || !attacker->running(); },
        milliseconds(10000));
    if (attacker->out().find("done") == std::string::npos)
        return "the attacker did not do \"" + name + "\": " + attacker->err();
    return "";
}

class LockKeeper : public testing::Test {
  protected:
    void SetUp() override {
        std::string missing = missing_programs({"Xvfb", i3_ ? "i3" : "openbox", "xdotool"});
        if (!missing.empty())
            GTEST_SKIP() << "not installed: " << missing;
        if (!python_xlib_installed())
            GTEST_SKIP() << "not installed: python3-xlib";
        ASSERT_EQ(desktop_.start({.i3 = i3_}), "");
        make_witness(desktop_, {0, 0, 900, 700});
    }

    bool i3_ = false; // the window manager: i3, else openbox
    XDesktop desktop_;
};

struct CoverAttack {
    const char* name; // the attacker's
    bool i3;          // under i3, which would tile a window it came to manage
};
void PrintTo(const CoverAttack& a, std::ostream* os) {
    *os << a.name << (a.i3 ? " under i3" : " under openbox");
}

class AttackedCover : public LockKeeper, public testing::WithParamInterface<CoverAttack> {
  protected:
    AttackedCover() { i3_ = GetParam().i3; }
};

std::vector<CoverAttack> cover_attacks() {
    std::vector<CoverAttack> attacks;
    for (bool i3 : {false, true})
        for (const char* name : {"move", "resize", "reshape", "lower", "unmap",
                                 "clear-override-redirect", "reparent", "destroy"})
            attacks.push_back({name, i3});
    return attacks;
}

TEST_P(AttackedCover, IsUndoneAtOnceAndThePasswordStillEndsTheSaverWithZero) {
    SaverRun saver(desktop_, {.protect = true});
    std::string why;
    ASSERT_NE(saver.wait_until_running(why), 0u) << why;
    ASSERT_EQ(wait_until_covered(desktop_, milliseconds(3000)), "");

    std::unique_ptr<ChildProcess> attacker;
    ASSERT_EQ(attack(desktop_, GetParam().name, saver.window(), attacker), "");
    EXPECT_EQ(wait_until_covered(desktop_, undo_limit), "") << saver.report();
    // And it stays so, the attacker still there.
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(cover_trouble(desktop_), "");
    EXPECT_TRUE(desktop_.keyboard_grabbed_elsewhere()) << "the saver lost the keyboard";
    EXPECT_TRUE(desktop_.pointer_grabbed_elsewhere()) << "the saver lost the pointer";
    EXPECT_TRUE(cursor_hidden(desktop_)) << "the pointer shows";
    EXPECT_TRUE(saver.process().running()) << saver.report();

    std::optional<int> code = saver.unlock(why);
    ASSERT_TRUE(code) << why;
    EXPECT_EQ(*code, 0) << saver.report();
}

INSTANTIATE_TEST_SUITE_P(ByAnotherClient, AttackedCover, testing::ValuesIn(cover_attacks()),
                         [](const testing::TestParamInfo<CoverAttack>& a) {
                             std::string name;
                             for (const char* c = a.param.name; *c; ++c)
                                 if (*c != '-')
                                     name += c == a.param.name || c[-1] == '-'
                                                 ? static_cast<char>(std::toupper(*c))
                                                 : *c;
                             return name + (a.param.i3 ? "UnderI3" : "UnderOpenbox");
                         });

TEST_F(LockKeeper, ForgedInputReachesNothing) {
    SaverRun saver(desktop_, {.protect = true});
    std::string why;
    ASSERT_NE(saver.wait_until_running(why), 0u) << why;
    std::unique_ptr<ChildProcess> attacker;

    // Sent motion, clicks and keys do not even bring up the prompt.
    for (const char* forged : {"forged-pointer", "forged-keys"}) {
        SCOPED_TRACE(forged);
        ASSERT_EQ(attack(desktop_, forged, saver.window(), attacker), "");
        EXPECT_FALSE(saver.process().wait_exit(milliseconds(500))) << saver.report();
        EXPECT_FALSE(prompt_showing(desktop_.image())) << "forged input opened the prompt";
    }
    // With the prompt open, the password and Return sent by a client do
    // not end the saver.
    desktop_.run({"xdotool", "key", "a"});
    ASSERT_TRUE(wait_until([&] { return prompt_showing(desktop_.image()); }, milliseconds(10000)))
        << saver.report();
    ASSERT_EQ(attack(desktop_, "forged-keys", saver.window(), attacker), "");
    EXPECT_FALSE(saver.process().wait_exit(milliseconds(1000)))
        << "a forged password ended the saver: " << saver.report();
    EXPECT_TRUE(prompt_showing(desktop_.image()));

    std::optional<int> code = saver.unlock(why);
    ASSERT_TRUE(code) << why;
    EXPECT_EQ(*code, 0) << saver.report();
}

TEST_F(LockKeeper, ASecondSaverEndsAtOnceAndOneOnAnotherDisplayStarts) {
    SaverRun first(desktop_, {.protect = true});
    std::string why;
    ASSERT_NE(first.wait_until_running(why), 0u) << why;

    SaverRun second(desktop_, {.protect = true});
    std::optional<int> code = second.process().wait_exit(milliseconds(1000));
    ASSERT_TRUE(code) << "a second saver still runs after a second: " << second.report();
    EXPECT_EQ(*code, 0) << second.report();
    EXPECT_TRUE(second.new_windows().empty()) << "the second saver left a window";
    EXPECT_TRUE(first.process().running()) << first.report();
    EXPECT_EQ(cover_trouble(desktop_), "");
    EXPECT_TRUE(desktop_.keyboard_grabbed_elsewhere()) << "the first saver lost the keyboard";

    XDesktop other;
    ASSERT_EQ(other.start({.window_manager = false}), "");
    SaverRun elsewhere(other, {.protect = true});
    EXPECT_NE(elsewhere.wait_until_running(why), 0u) << why;
    code = elsewhere.unlock(why);
    ASSERT_TRUE(code) << why;
    EXPECT_EQ(*code, 0) << elsewhere.report();

    code = first.unlock(why);
    ASSERT_TRUE(code) << why;
    EXPECT_EQ(*code, 0) << first.report();
}

// To a screen locker, a saver that ends has unlocked: one that cannot make
// its window says why and fails, leaving nothing on the screen.
TEST_F(LockKeeper, AProtectedSaverWhoseWindowCannotBeMadeFails) {
    for (const char* fault : {"RegisterClass", "CreateWindowEx"}) {
        SCOPED_TRACE(fault);
        SaverRun saver(desktop_, {.protect = true}, {"/s"}, {{"WIN16_FAIL", fault}});
        std::optional<int> code = saver.process().wait_exit(milliseconds(10000));
        ASSERT_TRUE(code) << saver.report();
        EXPECT_EQ(*code, 2) << saver.report();
        EXPECT_NE(saver.process().err().find("cannot start"), std::string::npos) << saver.report();
        EXPECT_TRUE(saver.new_windows().empty());
        EXPECT_FALSE(desktop_.keyboard_grabbed_elsewhere());
    }
}

// A resizable Xephyr, nested in an Xvfb of its own, made larger with xrandr
// while the saver runs: the cover grows with it, and the lines reach the
// new part.
TEST(GrowingScreen, IsCoveredWholeWhileLocked) {
    std::string missing = missing_programs({"Xvfb", "Xephyr", "xrandr", "openbox", "xdotool"});
    if (!missing.empty())
        GTEST_SKIP() << "not installed: " << missing;
    XDesktop outer;
    ASSERT_EQ(outer.start({.width = 1400, .height = 1100, .window_manager = false}), "");
    XDesktop desktop;
    ASSERT_EQ(desktop.start({.width = 800, .height = 600, .nested_in = outer.display()}), "");
    make_witness(desktop, {0, 0, 1300, 1000});
    SaverRun saver(desktop, {.protect = true});
    std::string why;
    ASSERT_NE(saver.wait_until_running(why), 0u) << why;
    ASSERT_EQ(wait_until_covered(desktop, milliseconds(3000)), "");

    ASSERT_EQ(desktop.run({"xrandr", "-s", "1024x768"}), 0);
    ASSERT_TRUE(wait_until(
        [&] {
            return desktop.screen() == XRect{0, 0, 1024, 768};
        },
        milliseconds(5000)))
        << "the screen is " << to_string(desktop.screen());
    EXPECT_EQ(wait_until_covered(desktop, undo_limit), "") << saver.report();
    const XRect grown{800, 0, 224, 768};
    EXPECT_TRUE(wait_until([&] { return line_pixels(desktop.image(grown)) > 0; },
                           milliseconds(15000), milliseconds(100)))
        << "no line reached the new part of the screen";
    EXPECT_EQ(cover_trouble(desktop), "");

    std::optional<int> code = saver.unlock(why);
    ASSERT_TRUE(code) << why;
    EXPECT_EQ(*code, 0) << saver.report();
}

} // namespace
