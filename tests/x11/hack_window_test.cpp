// The saver as a hack: given a window (XSCREENSAVER_WINDOW, --window-id) or
// the root (--root), it draws there and nowhere else, maps no window of its
// own, takes no grab, and ends promptly on SIGTERM.
#include "support/x11_saver.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <ios>
#include <map>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// A settings program's preview: small, inside a screen of another colour.
const XRect preview{100, 100, 320, 200};
constexpr unsigned long preview_colour = 0x804020;

enum class Given { EnvHex, EnvDecimal, WindowIdHex, WindowIdDecimal };

struct HackCase {
    const char* name;
    Given given;
};
void PrintTo(const HackCase& c, std::ostream* os) {
    *os << c.name;
}

std::string id_text(Window w, bool hex) {
    char text[32];
    std::snprintf(text, sizeof text, hex ? "0x%lx" : "%lu", w);
    return text;
}

class HackOnX : public testing::Test {
  protected:
    void SetUp() override {
        std::string missing = missing_programs({"Xvfb", "openbox"});
        if (!missing.empty())
            GTEST_SKIP() << "not installed: " << missing;
        ASSERT_EQ(desktop_.start(), "");
    }

    Window make_preview(const XRect& where = preview) {
        Display* x = desktop_.x();
        XSetWindowAttributes a{};
        a.override_redirect = True; // where it is put, without the window manager
        a.background_pixel = preview_colour;
        Window w =
            XCreateWindow(x, desktop_.root(), where.x, where.y, static_cast<unsigned>(where.width),
                          static_cast<unsigned>(where.height), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
        XMapWindow(x, w);
        XSync(x, False);
        EXPECT_TRUE(wait_until([&] { return desktop_.viewable(w); }, milliseconds(5000)));
        return w;
    }

    // What a hack must never do while it runs, checked now and then: map a
    // window, grab, draw where it was not asked to.
    void expect_a_well_behaved_hack(SaverRun& hack, const Pixels& before, const XRect& drawn_in) {
        for (int sample = 0; sample < 8; ++sample) {
            SCOPED_TRACE("sample " + std::to_string(sample));
            Pixels now = desktop_.image();
            int changed_outside = 0;
            for (int y = 0; y < now.rect.height; ++y)
                for (int x = 0; x < now.rect.width; ++x)
                    changed_outside += !drawn_in.contains(x, y) && now.at(x, y) != before.at(x, y);
            EXPECT_EQ(changed_outside, 0) << "drawn outside " << to_string(drawn_in);
            // It stands for the screen: each of the three lines bounces
            // inside it, never out of sight.
            for (uint32_t colour : line_colours)
                EXPECT_GT(now.count([&](uint32_t rgb) { return rgb == colour; }, drawn_in), 0)
                    << "no line of colour " << std::hex << colour << " in " << to_string(drawn_in);
            for (const TopWindow& w : hack.new_windows())
                ADD_FAILURE() << "it mapped a window of its own at " << to_string(w.rect)
                              << (w.override_redirect ? " (override-redirect)" : "");
            EXPECT_FALSE(desktop_.keyboard_grabbed_elsewhere()) << "it grabbed the keyboard";
            EXPECT_FALSE(desktop_.pointer_grabbed_elsewhere()) << "it grabbed the pointer";
            EXPECT_FALSE(hack.process().wait_exit(milliseconds(250))) << hack.report();
        }
    }

    // Waits for the first lines inside r, or for a window of its own.
    void expect_first_lines_in(SaverRun& hack, const XRect& r) {
        wait_until(
            [&] { return line_pixels(desktop_.image(r)) > 0 || !hack.new_windows().empty(); },
            milliseconds(15000), milliseconds(50));
        for (const TopWindow& w : hack.new_windows())
            ADD_FAILURE() << "it mapped a window of its own at " << to_string(w.rect);
        ASSERT_GT(line_pixels(desktop_.image(r)), 0)
            << "no line in " << to_string(r) << "; " << hack.report();
    }

    void expect_prompt_end_on_sigterm(SaverRun& hack) {
        hack.process().signal(SIGTERM);
        // A bound that only a hang breaks; the daemon waits for its hacks.
        EXPECT_TRUE(hack.process().wait_exit(milliseconds(1000)))
            << "still running a second after SIGTERM";
    }

    XDesktop desktop_;
};

class GivenWindow : public HackOnX, public testing::WithParamInterface<HackCase> {};

TEST_P(GivenWindow, DrawsInsideItAndNowhereElse) {
    Window target = make_preview();
    Pixels before = desktop_.image();
    const Given given = GetParam().given;
    const bool hex = given == Given::EnvHex || given == Given::WindowIdHex;
    std::vector<std::string> args = {"/s"};
    std::map<std::string, std::string> env;
    if (given == Given::EnvHex || given == Given::EnvDecimal)
        env["XSCREENSAVER_WINDOW"] = id_text(target, hex);
    else
        args = {"--window-id", id_text(target, hex)};
    SaverRun hack(desktop_, {}, args, env);

    expect_first_lines_in(hack, preview);
    if (HasFatalFailure())
        return;
    expect_a_well_behaved_hack(hack, before, preview);
    expect_prompt_end_on_sigterm(hack);
    EXPECT_TRUE(desktop_.viewable(target)) << "the window it was given went";
}

INSTANTIATE_TEST_SUITE_P(ByIdentifier, GivenWindow,
                         testing::Values(HackCase{"XscreensaverWindowHex", Given::EnvHex},
                                         HackCase{"XscreensaverWindowDecimal", Given::EnvDecimal},
                                         HackCase{"WindowIdHex", Given::WindowIdHex},
                                         HackCase{"WindowIdDecimal", Given::WindowIdDecimal}),
                         [](const testing::TestParamInfo<HackCase>& hack) {
                             return std::string(hack.param.name);
                         });

// The window it was given grows (a preview enlarged): the lines bounce in
// the whole of it, so they reach its new part.
TEST_F(HackOnX, AResizedWindowIsDrawnToItsNewSize) {
    Window target = make_preview();
    SaverRun hack(desktop_, {}, {"--window-id", id_text(target, true)});
    expect_first_lines_in(hack, preview);
    if (HasFatalFailure())
        return;
    const XRect grown{preview.x, preview.y, 2 * preview.width, 2 * preview.height};
    XResizeWindow(desktop_.x(), target, static_cast<unsigned>(grown.width),
                  static_cast<unsigned>(grown.height));
    desktop_.sync();
    for (const XRect& part : {XRect{preview.right(), preview.y, preview.width, grown.height},
                              XRect{preview.x, preview.bottom(), grown.width, preview.height}})
        EXPECT_TRUE(wait_until([&] { return line_pixels(desktop_.image(part)) > 0; },
                               milliseconds(15000), milliseconds(100)))
            << "no line in the new part " << to_string(part) << "; " << hack.report();
    Pixels now = desktop_.image();
    int outside = now.count(is_line_colour) - now.count(is_line_colour, grown);
    EXPECT_EQ(outside, 0) << "lines drawn outside " << to_string(grown);
    expect_prompt_end_on_sigterm(hack);
}

// A daemon runs a hack in each monitor's window at once: a hack covers
// nothing, so none is refused as a second saver.
TEST_F(HackOnX, TwoHacksOnOneDisplayBothDraw) {
    const XRect second{500, 400, 320, 200};
    Window first_window = make_preview();
    Window second_window = make_preview(second);
    SaverRun first(desktop_, {}, {"--window-id", id_text(first_window, true)});
    SaverRun other(desktop_, {}, {"--window-id", id_text(second_window, true)});
    expect_first_lines_in(first, preview);
    expect_first_lines_in(other, second);
    EXPECT_TRUE(first.process().running()) << first.report();
    EXPECT_TRUE(other.process().running()) << other.report();
    expect_prompt_end_on_sigterm(first);
    expect_prompt_end_on_sigterm(other);
}

TEST_F(HackOnX, RootDrawsInTheRootWindow) {
    Pixels before = desktop_.image();
    SaverRun hack(desktop_, {}, {"--root"});
    expect_first_lines_in(hack, desktop_.screen());
    if (HasFatalFailure())
        return;
    expect_a_well_behaved_hack(hack, before, desktop_.screen());
    expect_prompt_end_on_sigterm(hack);
}

} // namespace
