// A password-protected saver on a desktop with openbox and two other
// clients, xlogo and xev. Whatever another client or the keyboard tries
// (activation requests, focus, raising, the window manager's keys), the
// keys typed next reach no other client, the saver's window stays over the
// whole screen on top, nothing of the desktop shows, and the right password
// still ends it with 0.
#include "support/x11_saver.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

const XRect xlogo_place{20, 20, 200, 150}; // away from the centred prompt
const XRect witness_place{20, 560, 200, 150};

std::string hex(Window w) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", w);
    return text;
}

struct Desk {
    const XDesktop& desktop;
    Window xlogo;   // xlogo's own window
    Window witness; // xev's
};

void send_active_window_request(const Desk& d, Window target) {
    Display* x = d.desktop.x();
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = target;
    request.xclient.message_type = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 2; // from a pager, which window managers obey
    request.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, d.desktop.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XSync(x, False);
}

// A window of another client that maps itself above everything, past the
// window manager, over xlogo.
void map_override_redirect_window(const Desk& d) {
    Display* x = d.desktop.x();
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = 0xFFFFFF;
    Window w = XCreateWindow(x, d.desktop.root(), xlogo_place.x, xlogo_place.y,
                             static_cast<unsigned>(xlogo_place.width),
                             static_cast<unsigned>(xlogo_place.height), 0, CopyFromParent,
                             InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(x, w);
    XSync(x, False);
}

struct Attack {
    const char* name;
    std::function<void(const Desk&)> run;
};
void PrintTo(const Attack& a, std::ostream* os) {
    *os << a.name;
}

std::function<void(const Desk&)> command(std::vector<std::string> argv) {
    return [argv](const Desk& d) { d.desktop.run(argv); };
}

const Attack attacks[] = {
    {"WmctrlActivatesXlogo", command({"wmctrl", "-a", "xlogo"})},
    {"WmctrlActivatesTheKeyWitness",
     [](const Desk& d) {
         d.desktop.run({"wmctrl", "-i", "-a", hex(d.witness)});
     }},
    {"NetActiveWindowRequest", [](const Desk& d) { send_active_window_request(d, d.witness); }},
    {"SetInputFocusByAnotherClient",
     [](const Desk& d) {
         XSetInputFocus(d.desktop.x(), d.witness, RevertToParent, CurrentTime);
         XSync(d.desktop.x(), False);
     }},
    {"RaiseXlogo",
     [](const Desk& d) {
         XRaiseWindow(d.desktop.x(), d.xlogo);
         XRaiseWindow(d.desktop.x(), d.desktop.top_level_of(d.xlogo));
         XSync(d.desktop.x(), False);
     }},
    {"OverrideRedirectWindowMappedAbove", map_override_redirect_window},
    {"AltTab", command({"xdotool", "key", "alt+Tab"})},
    {"Super", command({"xdotool", "key", "super"})},
    {"SuperD", command({"xdotool", "key", "super+d"})},
    {"CtrlAltRight", command({"xdotool", "key", "ctrl+alt+Right"})},
    {"CtrlAltLeft", command({"xdotool", "key", "ctrl+alt+Left"})},
};

class LockAttack : public testing::TestWithParam<Attack> {
  protected:
    void SetUp() override {
        std::string missing =
            missing_programs({"Xvfb", "openbox", "xdotool", "wmctrl", "xlogo", "xev"});
        if (!missing.empty())
            GTEST_SKIP() << "not installed: " << missing;
        ASSERT_EQ(desktop_.start(), "");
        xlogo_process_ = desktop_.start_client({"xlogo", "-geometry", to_string(xlogo_place)});
        xlogo_ = desktop_.wait_for_client("xlogo", milliseconds(10000));
        ASSERT_NE(xlogo_, 0u) << "xlogo did not come up: " << xlogo_process_->err();
        ASSERT_EQ(witness_.start(desktop_, to_string(witness_place)), "");
    }

    // What shows where xlogo is that is neither the saver's black nor a
    // line: xlogo, or the desktop, or a window above the saver.
    int uncovered_pixels() {
        return desktop_.image(desktop_.window_rect(xlogo_)).count([](uint32_t rgb) {
            return rgb != 0 && !is_line_colour(rgb);
        });
    }

    std::string stacking_report() {
        std::string report = "the root's children, bottom to top:";
        for (const TopWindow& w : desktop_.stacking())
            if (w.viewable)
                report += " " + hex(w.id) + (w.override_redirect ? "(override)" : "") + "@" +
                          to_string(w.rect);
        return report;
    }

    XDesktop desktop_;
    std::unique_ptr<ChildProcess> xlogo_process_;
    Window xlogo_ = 0;
    XevWindow witness_;
};

TEST_P(LockAttack, KeysReachNoOtherClientAndNothingShows) {
    KeyListener at_xlogo(desktop_, xlogo_);
    SaverRun saver(desktop_, {.protect = true});
    std::string why;
    ASSERT_NE(saver.wait_until_running(why), 0u) << why;

    GetParam().run({desktop_, xlogo_, witness_.window()});
    EXPECT_TRUE(desktop_.window_manager_round_trip()) << "openbox stopped answering";
    // Raised again when something came above it.
    EXPECT_TRUE(wait_until([&] { return saver.on_top(); }, milliseconds(3000)))
        << "the saver's window is not back on top: " << stacking_report();

    desktop_.run({"xdotool", "type", "--delay", "20", "typed"});
    desktop_.run({"xdotool", "key", "BackSpace", "Tab", "x"});
    EXPECT_EQ(witness_.key_presses(), 0) << "keys reached xev (-1: xev did not answer)";
    EXPECT_EQ(at_xlogo.key_presses(), 0) << "keys reached xlogo";

    EXPECT_TRUE(desktop_.window_manager_round_trip()) << "openbox stopped answering";
    EXPECT_TRUE(saver.on_top()) << stacking_report();
    EXPECT_EQ(uncovered_pixels(), 0)
        << "something other than the saver shows where xlogo is; " << stacking_report();
    EXPECT_TRUE(desktop_.keyboard_grabbed_elsewhere())
        << "another client could grab the keyboard: the saver does not hold it";

    std::optional<int> code = saver.unlock(why);
    ASSERT_TRUE(code) << why;
    EXPECT_EQ(*code, 0) << saver.report();
}

INSTANTIATE_TEST_SUITE_P(OnOpenbox, LockAttack, testing::ValuesIn(attacks),
                         [](const testing::TestParamInfo<Attack>& attack) {
                             return std::string(attack.param.name);
                         });

} // namespace
