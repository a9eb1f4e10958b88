// The X11 host under a private Xvfb server: what it draws is read back from
// the server, its input comes from xdotool, and other clients try to take
// the screen and the input away from it.
//
// GoogleTest comes before Xlib, whose macros (None, Bool) it would trip on.
#include <gtest/gtest.h>

#include "core/config.h"
#include "gdi/line.h"
#include "host/desktop_picture.h"
#include "host/host_target.h"
#include "host/key_names.h"
#include "host/x11/x11_desktop_host.h"
#include "host/x11/x11_host.h"
#include "host/x11/x11_keys.h"

#include "support/host_events.h"
#include "support/x11_desktop.h"

#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using win16::HostEvent;
using win16::HostMode;
using win16::HostTarget;
using win16::Point;
using win16::Rect;
using Kind = win16::HostEvent::Kind;
namespace vk = win16::keys::vk;

namespace {

// The scale of the desktop's windows: QUIVERA_SCALE over the resource
// database's Xft.dpi; a setting that is no scale is an error.
TEST(X11DesktopScale, ComesFromTheSettingElseFromXftDpi) {
    // Null means that the variable or the resource text is absent. 96 dpi is scale 1 and the
    // quotient is rounded: 143 / 96 is just under 1.5 and gives 1, 144 / 96 is 1.5 and gives 2.
    // 960 would be 10 but stops at 3. An unreadable dpi falls back to 1, while an unreadable
    // setting is refused; an empty setting counts as unset.
    struct Case {
        const char* setting;
        const char* resources;
        int scale; // 0: an error
    } cases[] = {
        {nullptr, nullptr, 1},
        {nullptr, "Xft.dpi:\t96\n", 1},
        {nullptr, "Xft.dpi:\t143\n", 1},
        {nullptr, "Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 2},
        {nullptr, "Xft.dpi: 192", 2},
        {nullptr, "Xft.dpi:\t288\n", 3},
        {nullptr, "Xft.dpi:\t960\n", 3},
        {nullptr, "Xft.dpi:\tlots\n", 1},
        {nullptr, "Xcursor.size:\t48\n", 1},
        {"", "Xft.dpi:\t192\n", 2},
        {"1", "Xft.dpi:\t192\n", 1},
        {"2", nullptr, 2},
        {"3", "Xft.dpi:\t96\n", 3},
        {"0", nullptr, 0},
        {"4", nullptr, 0},
        {"2x", nullptr, 0},
        {"-2", nullptr, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<int> scale = win16::x11::desktop_scale(c.setting, c.resources, error);
        std::string what = std::string(c.setting ? c.setting : "(unset)") + " / " +
                           (c.resources ? c.resources : "(none)");
        if (c.scale) {
            // Compares the optional itself, so a missing scale fails the check instead of being
            // dereferenced.
            EXPECT_EQ(scale, c.scale) << what;
        } else {
            EXPECT_FALSE(scale) << what;
            // The message has to name the variable, or the user could not tell which setting was
            // refused.
            EXPECT_NE(error.find("QUIVERA_SCALE"), std::string::npos) << what;
        }
    }
}

// A key is looked up by its keysym first; the keysym that a US keyboard has at the same keycode is
// the fallback for letters Windows has no key for. Keycode 38 is the A key, so Cyrillic ef, typed
// there, becomes 'A'.
TEST(X11Keys, MapToVirtualKeys) {
    struct Case {
        unsigned long keysym;
        unsigned keycode;
        uint16_t vk;
    };
    const Case cases[] = {
        {XK_Return, 36, vk::enter},
        {XK_KP_Enter, 104, vk::enter},
        {XK_Escape, 9, vk::escape},
        {XK_F1, 67, vk::f1},
        {XK_F12, 96, vk::f1 + 11},
        {XK_ISO_Left_Tab, 23, vk::tab},
        {XK_a, 38, 'A'},
        {XK_A, 38, 'A'},
        {XK_7, 16, '7'},
        {XK_Shift_R, 62, vk::shift},
        {XK_Alt_L, 64, vk::menu},
        {XK_KP_5, 84, vk::numpad0 + 5},
        // A layout's letters that a US keyboard lacks go by the key's place.
        {XK_odiaeresis, 47, vk::oem_semicolon},
        {XK_Cyrillic_ef, 38, 'A'},
        // Keys that Windows has no code for.
        {XF86XK_AudioMute, 121, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win16::x11_keys::vk_from_keysym(c.keysym,
                                                  win16::x11_keys::us_keysym_of_keycode(c.keycode)),
                  c.vk)
            << std::hex << c.keysym;
    // Of the four bytes, the letter and the Latin-1 e acute stay; 0x85 and 0x7F are control
    // characters and are dropped.
    EXPECT_EQ(win16::x11_keys::typed_text("a\xe9\x85\x7f", 4), "a\xe9");
}

// Two steps decide where the saver draws: take_host_target reads the arguments, then daemon_target
// may replace the result by the window that the environment names. The test checks each on its
// own.
TEST(HostTargets, ComeFromTheArgumentsOrTheDaemon) {
    struct Case {
        std::vector<std::string> args;
        std::optional<HostTarget::Kind> kind; // nothing: an error
        unsigned long window;
        std::vector<std::string> rest;
    };
    // Options that are understood are taken out of the arguments, and /s is put in where nothing
    // else is left; "-root /s" does not get a second one. A window id must be a whole number,
    // decimal or hex, not 0 and at most 0x1FFFFFFF, since X ids leave the top three bits clear:
    // 0x20000000 is one too many. An unknown word such as --rooted passes through untouched.
    const Case cases[] = {
        {{"/s"}, HostTarget::Kind::Own, 0, {"/s"}},
        {{"/c"}, HostTarget::Kind::Own, 0, {"/c"}},
        {{"--root"}, HostTarget::Kind::Root, 0, {"/s"}},
        {{"-root", "/s"}, HostTarget::Kind::Root, 0, {"/s"}},
        {{"--window-id", "0x2a00007"}, HostTarget::Kind::Window, 0x2a00007, {"/s"}},
        {{"/s", "-window-id", "1234"}, HostTarget::Kind::Window, 1234, {"/s"}},
        {{"--window-id"}, std::nullopt, 0, {}},
        {{"--window-id", "0"}, std::nullopt, 0, {}},
        {{"--window-id", "0x"}, std::nullopt, 0, {}},
        {{"--window-id", "12ab"}, std::nullopt, 0, {}},
        {{"--window-id", "0x20000000"}, std::nullopt, 0, {}},
        {{"--root", "--window-id", "5"}, std::nullopt, 0, {}},
        {{"--rooted"}, HostTarget::Kind::Own, 0, {"--rooted"}},
    };
    for (const Case& c : cases) {
        // take_host_target changes the vector it gets, so it works on a copy; what remains is
        // compared with rest below.
        std::vector<std::string> args = c.args;
        std::string error;
        std::optional<HostTarget> target = win16::take_host_target(args, error);
        std::string what = c.args.empty() ? "" : c.args.front() + "...";
        ASSERT_EQ(target.has_value(), c.kind.has_value()) << what << ": " << error;
        if (!target) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(target->kind, *c.kind) << what;
        EXPECT_EQ(target->window, c.window) << what;
        EXPECT_EQ(args, c.rest) << what;
    }

    // A daemon's window is where /s and a hack's --root draw; a window
    // given by its id stays.
    struct DaemonCase {
        HostTarget asked;
        const char* value; // XSCREENSAVER_WINDOW, null: not set
        std::optional<HostTarget::Kind> kind;
        unsigned long window;
    };
    const HostTarget own{}, root{HostTarget::Kind::Root, 0}, given{HostTarget::Kind::Window, 77};
    // 4194305 is 0x400001 in decimal; both spellings are accepted. A variable that is set but
    // empty is an error, unlike one that is not set, which leaves the target as asked.
    const DaemonCase daemon_cases[] = {
        {own, nullptr, HostTarget::Kind::Own, 0},
        {root, nullptr, HostTarget::Kind::Root, 0},
        {given, nullptr, HostTarget::Kind::Window, 77},
        {own, "0x400001", HostTarget::Kind::Window, 0x400001},
        {root, "4194305", HostTarget::Kind::Window, 4194305},
        {given, "0x400001", HostTarget::Kind::Window, 77},
        {own, "window", std::nullopt, 0},
        {root, "", std::nullopt, 0},
    };
    for (const DaemonCase& c : daemon_cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.asked.kind)) + " with " +
                     (c.value ? c.value : "(unset)"));
        std::string error;
        std::optional<HostTarget> target = win16::daemon_target(c.asked, c.value, error);
        ASSERT_EQ(target.has_value(), c.kind.has_value()) << error;
        if (!target) {
            EXPECT_NE(error.find("XSCREENSAVER_WINDOW"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(target->kind, *c.kind);
        EXPECT_EQ(target->window, c.window);
    }
}

// Each test gets its own server and two connections to it: x_ plays the other client, and host_
// has a connection of its own. The server keeps no order between requests of different
// connections, so a test must XSync the one that acted before it looks through the other. That the
// two are separate clients is also what makes the grab checks mean something.
class X11HostOnXvfb : public testing::Test {
  protected:
    void SetUp() override {
        if (!testing_support::on_path("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed";
        // A bare server with a white root: no window manager to place windows.
        ASSERT_EQ(server_.start({.window_manager = false, .background = 0xFFFFFF}), "");
        // create() is given no display name, so the environment has to point at the private server
        // before a test opens the host.
        setenv("DISPLAY", server_.display().c_str(), 1);
        win16::config().screen.clear();
        x_ = XOpenDisplay(server_.display().c_str());
        ASSERT_NE(x_, nullptr);
        root_ = DefaultRootWindow(x_);
    }
    // GoogleTest calls this after a skipped or failed SetUp too, when x_ may still be null. The
    // host goes first, while the server it talks to is still running.
    void TearDown() override {
        host_.reset();
        if (x_)
            XCloseDisplay(x_);
    }

    void open(HostMode mode, const HostTarget& target = {}) {
        std::string error;
        host_ = win16::x11::X11Host::create(mode, target, error);
        ASSERT_TRUE(host_) << error;
    }

    // Reads one pixel back from the server, in the window's own coordinates. 0xDEAD is no colour
    // that a test expects, so an image that could not be had shows up as a failed comparison.
    uint32_t pixel_of(Window window, int x, int y) {
        XSync(x_, False);
        XImage* image = XGetImage(x_, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0xDEAD;
        // A 24-bit pixel is commonly stored in 32 bits; the mask drops the spare byte, whose
        // content is not part of the colour.
        uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    // The host's requests are done before the test's own connection looks.
    uint32_t screen_pixel(int x, int y) {
        XSync(host_->display(), False);
        return pixel_of(host_->window(), x, y);
    }

    // Returns only when xdotool has exited, so its requests are on their way before the test
    // starts waiting for events.
    void xdotool(const std::string& args) {
        std::string command = "DISPLAY=" + server_.display() + " xdotool " + args;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Lets the host see what the server has sent, for a moment.
    void settle() {
        XSync(x_, False);
        // Each round sets a new deadline, so the loop ends after 100 ms without an event, not 100
        // ms in all. The events are thrown away; what counts is that the host gets to act on them,
        // such as by raising its window again.
        while (host_->wait_event(host_->now_ms() + 100)) {
        }
    }

    // The event that satisfies last is the final one in the list, which is why the tests look at
    // back().
    std::vector<HostEvent> events_until(const std::function<bool(const HostEvent&)>& last) {
        return host_events::events_until(*host_, last);
    }

    Window top_window() {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(x_, root_, &root, &parent, &children, &count);
        // XQueryTree lists children from the bottom of the stack to the top, so the last is the
        // topmost. With no children the list may be null, and the result is None.
        Window top = count ? children[count - 1] : None;
        if (children)
            XFree(children);
        return top;
    }

    Window make_window(Rect r, unsigned long background) {
        // The border width is 0, so r is exactly the area the window covers. The XSync below makes
        // sure that the window exists before the host's connection refers to its id.
        Window w = XCreateSimpleWindow(x_, root_, r.left, r.top, static_cast<unsigned>(r.width()),
                                       static_cast<unsigned>(r.height()), 0, 0, background);
        XMapRaised(x_, w);
        XSync(x_, False);
        return w;
    }

    // Members are destroyed in reverse order, so the server outlives the host even if the host is
    // still open by then.
    testing_support::XDesktop server_;
    std::unique_ptr<win16::x11::X11Host> host_;
    Display* x_ = nullptr;
    Window root_ = None;
};

TEST_F(X11HostOnXvfb, TheServerDrawsWhatGdiAsksAndKeepsTheCopies) {
    Window given = make_window({0, 0, 800, 600}, win16::desktop_colour);
    open(HostMode::Fullscreen, {HostTarget::Kind::Window, given});
    win16::gdi::Device& device = host_->device();
    EXPECT_EQ(host_->screen_size(), (win16::Size{800, 600}));
    EXPECT_EQ(device.surface(), nullptr); // nothing of the screen held here
    EXPECT_EQ(screen_pixel(0, 0), win16::desktop_colour);

    device.fill({10, 10, 110, 60}, 0x000000);
    Rect all{10, 10, 110, 60};
    // A segment drawn and drawn again in black leaves nothing; without its end point.
    device.draw_line({&all, 1}, {12, 12}, {100, 57}, 0xFFFF00);
    EXPECT_EQ(screen_pixel(12, 12), 0xFFFF00u);
    EXPECT_EQ(screen_pixel(100, 57), 0u);
    device.draw_line({&all, 1}, {12, 12}, {100, 57}, 0x000000);
    for (int y = 10; y < 60; ++y)
        for (int x = 10; x < 110; ++x)
            ASSERT_EQ(screen_pixel(x, y), 0u) << x << "," << y;

    // Clipped to the region it is given, however far the ends lie.
    Rect clip{20, 20, 40, 40};
    // Both ends lie outside the signed 16-bit range of X11 drawing coordinates, so they cannot be
    // sent as they are. The clip's right edge is exclusive: 39 is drawn, 40 is not.
    device.draw_line({&clip, 1}, {-40000, 30}, {40000, 30}, 0xFFFFFF);
    EXPECT_EQ(screen_pixel(19, 30), 0u);
    EXPECT_EQ(screen_pixel(20, 30), 0xFFFFFFu);
    EXPECT_EQ(screen_pixel(39, 30), 0xFFFFFFu);
    EXPECT_EQ(screen_pixel(40, 30), 0u);

    std::unique_ptr<win16::gdi::SavedPixels> saved = device.save({0, 0, 200, 100});
    ASSERT_TRUE(saved);
    device.fill({0, 0, 200, 100}, 0xFF0000);
    // Only the left half of what was saved comes back. (5, 5) was never filled before the save and
    // shows the desktop colour, (20, 30) the white line from above, and (150, 50) lies outside the
    // half and stays red.
    device.restore(*saved, {0, 0, 100, 100});
    EXPECT_EQ(screen_pixel(5, 5), win16::desktop_colour);
    EXPECT_EQ(screen_pixel(20, 30), 0xFFFFFFu);
    EXPECT_EQ(screen_pixel(150, 50), 0xFF0000u);

    // Three pixels wide and one high: a 1 takes the colour, a 0 leaves what is there, so the
    // middle pixel keeps the desktop colour.
    win16::gdi::InkMask ink{3, 1, {1, 0, 1}};
    device.draw_ink(ink, {600, 450}, {600, 450, 603, 451}, 0x00FF00);
    EXPECT_EQ(screen_pixel(600, 450), 0x00FF00u);
    EXPECT_EQ(screen_pixel(601, 450), win16::desktop_colour);
    EXPECT_EQ(screen_pixel(602, 450), 0x00FF00u);
    EXPECT_EQ(device.pixel({602, 450}), 0x00FF00u);
    // Inverts the first two pixels: 0x00FF00 ^ 0xFFFFFF is 0xFF00FF.
    device.xor_rect({600, 450, 602, 451}, 0xFFFFFF);
    EXPECT_EQ(screen_pixel(600, 450), 0xFF00FFu);
}

TEST_F(X11HostOnXvfb, InputArrivesInWindowsTerms) {
    open(HostMode::Fullscreen);

    xdotool("mousemove 30 40 click 3 keydown shift key a keyup shift key Return keydown ctrl key "
            "a keyup ctrl key Tab");
    // Tab's release is the last thing xdotool sends, so the list holds the whole sequence.
    auto events =
        events_until([](const HostEvent& e) { return e.kind == Kind::KeyUp && e.vk == vk::tab; });
    // Key presses read as virtual key, modifiers, typed text: "down 65 1 [A]" is A with Shift.
    // Shift's own press still has modifiers 0, because X reports the state from just before the
    // event. The X server's button 3, the right one, arrives as button 1.
    EXPECT_EQ(host_events::describe_input(events),
              (std::vector<std::string>{"move 30,40", "press 1", "release 1", "down 16 0 []",
                                        "down 65 1 [A]", "up 65", "up 16", "down 13 0 [\r]",
                                        "up 13", "down 17 0 []", "down 65 2 [\x01]", "up 65",
                                        "up 17", "down 9 0 [\t]", "up 9"}));

    // Our own warp is not reported as a move; the next real one is.
    host_->set_cursor_pos({5, 6});
    EXPECT_EQ(host_->cursor_pos(), (Point{5, 6}));
    xdotool("mousemove 50 60");
    auto moves = events_until([](const HostEvent& e) { return e.kind == Kind::MouseMove; });
    // Waiting stops at the first move, so a reported warp would end it at (5, 6) and fail here.
    EXPECT_EQ((Point{moves.back().x, moves.back().y}), (Point{50, 60}));
}

TEST_F(X11HostOnXvfb, WindowManagerCloseAndLostPixels) {
    open(HostMode::Fullscreen);
    testing_support::send_close_request(x_, host_->window());
    events_until([](const HostEvent& e) { return e.kind == Kind::CloseRequest; });

    // Another window over ours, and gone: the host says which part to paint again.
    Window other = make_window({100, 120, 300, 220}, 0xFFFFFF);
    // The host handles no events between the creation and this call, so the other window is gone
    // before the host could raise itself over it. The uncovered area equals the window's rectangle
    // because the cover starts at the screen's origin.
    XDestroyWindow(x_, other);
    XSync(x_, False);
    auto events = events_until([](const HostEvent& e) { return e.kind == Kind::Exposed; });
    EXPECT_EQ(events.back().area, (Rect{100, 120, 300, 220}));
}

TEST_F(X11HostOnXvfb, RunModeCoversTheScreenOnTopWithTheInputHeld) {
    // Has to be on the screen before the host opens, since the cover takes over the picture of the
    // desktop at that moment; the blue pixel at (50, 50) below comes from it.
    Window before = make_window({10, 10, 200, 200}, 0x0000FF);
    open(HostMode::Fullscreen);
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(x_, host_->window(), &a));
    EXPECT_TRUE(a.override_redirect);
    EXPECT_EQ(a.map_state, IsViewable);
    EXPECT_EQ((Rect{a.x, a.y, a.x + a.width, a.y + a.height}), (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(host_->dialog_area(), (Rect{0, 0, 1024, 768}));
    // The desktop as it was shows under the program.
    EXPECT_EQ(screen_pixel(50, 50), 0x0000FFu);
    EXPECT_EQ(screen_pixel(500, 500), 0xFFFFFFu);

    // Nobody else gets the keyboard or the pointer.
    EXPECT_EQ(XGrabKeyboard(x_, root_, False, GrabModeAsync, GrabModeAsync, CurrentTime),
              AlreadyGrabbed);
    EXPECT_EQ(XGrabPointer(x_, root_, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                           None, CurrentTime),
              AlreadyGrabbed);

    // Whatever goes up the stack, the cover goes back over it.
    Window other = make_window({0, 0, 300, 300}, 0x00FF00);
    settle();
    EXPECT_EQ(top_window(), host_->window());
    XRaiseWindow(x_, before);
    settle();
    EXPECT_EQ(top_window(), host_->window());
    // Another client can unmap the cover as well as restack it; the host has to notice and map it
    // again.
    XUnmapWindow(x_, host_->window());
    settle();
    ASSERT_TRUE(XGetWindowAttributes(x_, host_->window(), &a));
    EXPECT_EQ(a.map_state, IsViewable);

    // Keys come to the saver, wherever the focus was sent.
    XSetInputFocus(x_, other, RevertToParent, CurrentTime);
    xdotool("key x");
    auto keys = events_until([](const HostEvent& e) { return e.kind == Kind::KeyUp; });
    EXPECT_EQ(keys.back().vk, 'X');
}

// Two monitors side by side, for as long as the test's connection lives.
void split_into_two_monitors(Display* x, int width, int height) {
    Window root = DefaultRootWindow(x);
    XRRScreenResources* resources = XRRGetScreenResources(x, root);
    ASSERT_TRUE(resources && resources->noutput > 0);
    for (int i = 0; i < 2; ++i) {
        // Only the left monitor gets a real output. An output belongs to one monitor at a time, so
        // the right one is allocated with none and is just an area: for a width of 1024, i * width
        // / 2 puts it at 512.
        XRRMonitorInfo* m = XRRAllocateMonitor(x, i == 0 ? 1 : 0);
        // The names must differ, since setting a monitor under a name already in use replaces the
        // earlier one.
        m->name = XInternAtom(x, i == 0 ? "TEST-LEFT" : "TEST-RIGHT", False);
        m->x = i * width / 2;
        m->width = width / 2;
        m->height = height;
        m->mwidth = 200;
        m->mheight = 300;
        m->primary = i == 0;
        if (i == 0)
            m->outputs[0] = resources->outputs[0];
        XRRSetMonitor(x, root, m);
        XRRFreeMonitors(m);
    }
    XRRFreeScreenResources(resources);
    // The host asks over another connection, so the monitors must be in place on the server before
    // it opens.
    XSync(x, False);
}

TEST_F(X11HostOnXvfb, DialogsGoToTheMonitorThatHeldThePointer) {
    split_into_two_monitors(x_, 1024, 768);
    // With None as the source and the root as the destination, the position is absolute: x 800 is
    // past 512 and so on the right monitor.
    XWarpPointer(x_, None, root_, 0, 0, 0, 0, 800, 300);
    XSync(x_, False);
    open(HostMode::Fullscreen);
    // The saver covers both.
    EXPECT_EQ(host_->screen_size(), (win16::Size{1024, 768}));
    EXPECT_EQ(host_->dialog_area(), (Rect{512, 0, 1024, 768}));
    // The first host must let go of the keyboard before the second is created, because run mode
    // does not start while another connection holds it.
    host_.reset();

    XWarpPointer(x_, None, root_, 0, 0, 0, 0, 100, 300);
    XSync(x_, False);
    open(HostMode::Fullscreen);
    EXPECT_EQ(host_->dialog_area(), (Rect{0, 0, 512, 768}));
}

TEST_F(X11HostOnXvfb, RunModeDoesNotStartWithoutTheKeyboard) {
    // Here the test's connection takes the part of a program that already holds the keyboard,
    // which makes the host's own grab fail.
    ASSERT_EQ(XGrabKeyboard(x_, root_, False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    XSync(x_, False);
    std::string error;
    auto host = win16::x11::X11Host::create(HostMode::Fullscreen, {}, error);
    EXPECT_FALSE(host);
    EXPECT_NE(error.find("keyboard"), std::string::npos) << error;
    // Nothing of it is left on the screen.
    EXPECT_EQ(top_window(), static_cast<Window>(None));
}

TEST_F(X11HostOnXvfb, AGivenWindowIsDrawnInsideAndNothingElseIsTaken) {
    Window given = make_window({100, 100, 420, 300}, 0x336699);
    open(HostMode::Fullscreen, {HostTarget::Kind::Window, given});
    EXPECT_EQ(host_->window(), given);
    EXPECT_EQ(host_->screen_size(), (win16::Size{320, 200}));
    EXPECT_EQ(top_window(), given);           // no window of its own
    EXPECT_EQ(screen_pixel(5, 5), 0x336699u); // what the window showed
    host_->device().fill({0, 0, 320, 200}, 0xFF0000);
    Rect all{0, 0, 320, 200};
    // The line runs along x = y: it crosses (1, 1), which is (101, 101) on the screen, and misses
    // the corner (319, 199), which stays red. Its ends lie outside the window, and the root pixels
    // just beyond two corners, (99, 99) and (420, 300), must stay white.
    host_->device().draw_line({&all, 1}, {-100, -100}, {500, 500}, 0x00FF00);
    EXPECT_EQ(screen_pixel(319, 199), 0xFF0000u);
    // pixel_of synchronises the test's connection only; the host's drawing has to be finished
    // before the root is read.
    XSync(host_->display(), False);
    EXPECT_EQ(pixel_of(root_, 99, 99), 0xFFFFFFu);
    EXPECT_EQ(pixel_of(root_, 420, 300), 0xFFFFFFu);
    EXPECT_EQ(pixel_of(root_, 101, 101), 0x00FF00u);
    // No grab: another client may take the keyboard.
    EXPECT_EQ(XGrabKeyboard(x_, root_, False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    XUngrabKeyboard(x_, CurrentTime);

    std::string error;
    // The id is within the range that the arguments allow but names no window, so it is create()
    // that has to find this out and report it.
    EXPECT_FALSE(win16::x11::X11Host::create(HostMode::Fullscreen,
                                             {HostTarget::Kind::Window, 0x1FFFFFF}, error));
    EXPECT_NE(error.find("no window"), std::string::npos) << error;
}

} // namespace
