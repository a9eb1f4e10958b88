// The real zorvane on a Wayland desktop without X: sway on its headless
// backend, as a plain user. A running saver covers every output, draws its
// lines and ends on a key; setup is a window of its own that Escape ends;
// when the compositor goes, the saver goes at once.
#include "support/run_program.h"
#include "support/test_support.h"
#include "support/wayland_desktop.h"
#include "support/x11_saver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <memory>
#include <utility>

using namespace testing_support;

namespace {

int line_pixels(const Screenshot& shot) {
    int n = 0;
    for (uint32_t p : shot.rgb)
        n += is_line_colour(p);
    return n;
}

// The setup dialog as the headless host draws it, on its sample desktop.
const Picture& headless_setup() {
    static const Picture picture = [] {
        Picture p;
        TempDir dir("quivera-headless");
        dir.write("control.ini", saver_ini({}));
        RunOptions options;
        options.args = {"/c"};
        options.windir = dir.path();
        options.script = "wait 300\nshot " + dir.file("setup.png") + "\nkey Escape\n";
        RunResult run = run_zorvane(options);
        EXPECT_EQ(run.exit_code, 1) << run.err;
        EXPECT_TRUE(read_picture(dir.file("setup.png"), p));
        return p;
    }();
    return picture;
}

// Whether the window's picture is, pixel for pixel, a part of the headless
// screen: the dialog as the headless host drew it.
bool drawn_as_headless(const Screenshot& shown) {
    const Picture& screen = headless_setup();
    if (shown.width == 0 || shown.height == 0)
        return false;
    for (int top = 0; top + shown.height <= screen.height; ++top)
        for (int left = 0; left + shown.width <= screen.width; ++left) {
            bool same = true;
            for (int y = 0; same && y < shown.height; ++y)
                for (int x = 0; same && x < shown.width; ++x)
                    same = shown.at(x, y) == screen.pixel(left + x, top + y);
            if (same)
                return true;
        }
    return false;
}

// The picture at 1/scale when each scale by scale block of it is of one
// colour; nothing when one is not (the compositor blurred it).
std::optional<Screenshot> blocks_as_pixels(const Screenshot& shown, int scale) {
    if (shown.width % scale || shown.height % scale)
        return std::nullopt;
    Screenshot small{shown.width / scale, shown.height / scale, {}};
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            uint32_t colour = shown.at(x * scale, y * scale);
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    if (shown.at(x * scale + dx, y * scale + dy) != colour)
                        return std::nullopt;
            small.rgb.push_back(colour);
        }
    return small;
}

class SaverOnWayland : public testing::Test {
  protected:
    void SetUp() override {
        if (std::string missing = missing_wayland_tools(); !missing.empty())
            GTEST_SKIP() << "this machine lacks " << missing << " (tools/deps.sh installs them)";
        std::string why = desktop_.start();
        ASSERT_EQ(why, "");
        ASSERT_TRUE(user_can_run(desktop_.user(), zorvane_exe()))
            << desktop_.user().name << " cannot run " << zorvane_exe();
        windir_.write("control.ini", saver_ini({}));
        windir_.give_to(desktop_.user());
    }

    std::unique_ptr<ChildProcess> start(const std::string& mode,
                                        std::map<std::string, std::string> env = {}) {
        ChildSpec spec = desktop_.on_desktop({.argv = {zorvane_exe(), mode}});
        spec.env.merge(env);
        spec.env["WIN16_WINDIR"] = windir_.path();
        suppress_library_leaks(spec, windir_);
        return std::make_unique<ChildProcess>(spec);
    }

    static std::string report(ChildProcess& saver) {
        std::string status =
            saver.running()
                ? "still running"
                : "exit status " + std::to_string(saver.wait_exit(milliseconds(0)).value_or(-1));
        return status + "; stderr: \"" + (saver.error().empty() ? saver.err() : saver.error()) +
               "\"";
    }

    // The saver's views, one fullscreen on each output, once all have come.
    std::vector<SwayView> wait_until_covering(size_t outputs) {
        std::vector<SwayView> covering;
        wait_until(
            [&] {
                covering.clear();
                for (const SwayView& v : desktop_.views())
                    if (v.app_id == "zorvane" && v.fullscreen)
                        covering.push_back(v);
                return covering.size() == outputs;
            },
            milliseconds(10000), milliseconds(50));
        return covering;
    }

    // The program's windows, once they are those named (in any order).
    std::vector<SwayView> wait_for_windows(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        std::vector<SwayView> windows;
        wait_until(
            [&] {
                windows.clear();
                std::vector<std::string> shown;
                for (const SwayView& v : desktop_.views())
                    if (v.app_id == "zorvane") {
                        windows.push_back(v);
                        shown.push_back(v.name);
                    }
                std::sort(shown.begin(), shown.end());
                return shown == names;
            },
            milliseconds(10000), milliseconds(50));
        return windows;
    }

    // Lines on the output within the limit.
    bool lines_drawn(const std::string& output, milliseconds limit = milliseconds(10000)) {
        return wait_until(
            [&] {
                std::optional<Screenshot> shot = desktop_.screenshot(output);
                return shot && line_pixels(*shot) > 200;
            },
            limit, milliseconds(100));
    }

    WaylandDesktop desktop_;
    TempDir windir_{"quivera-windir"};
};

TEST_F(SaverOnWayland, DrawsItsLinesAndEndsOnAKeyRunAfterRun) {
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        std::unique_ptr<ChildProcess> saver = start("/s");
        ASSERT_EQ(wait_until_covering(1).size(), 1u) << report(*saver);
        ASSERT_TRUE(lines_drawn("HEADLESS-1")) << report(*saver);
        // Nothing of the desktop shows beside the lines: the saver covers it.
        std::optional<Screenshot> shot = desktop_.screenshot("HEADLESS-1");
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->count(0x336699), 0);
        ASSERT_TRUE(desktop_.press_key("Escape"));
        EXPECT_EQ(saver->wait_exit(milliseconds(5000)), 0) << report(*saver);
        EXPECT_EQ(saver->err(), "");
    }
}

// Of the line pixels at even places, the share that start a 2x2 block of
// their colour: all of them in a picture drawn at half size and doubled.
double share_in_blocks(const Screenshot& shot) {
    int lines = 0, blocks = 0;
    for (int y = 0; y + 1 < shot.height; y += 2)
        for (int x = 0; x + 1 < shot.width; x += 2) {
            uint32_t c = shot.at(x, y);
            if (!is_line_colour(c))
                continue;
            ++lines;
            blocks +=
                shot.at(x + 1, y) == c && shot.at(x, y + 1) == c && shot.at(x + 1, y + 1) == c;
        }
    return lines ? static_cast<double>(blocks) / lines : 1.0;
}

// On an output of scale 2 the lines are drawn in the output's own pixels,
// one pixel wide, over the whole of it.
TEST_F(SaverOnWayland, DrawsItsLinesInTheDevicePixelsOfAScaledOutput) {
    ASSERT_EQ(desktop_.run({"swaymsg", "output HEADLESS-1 scale 2"}), 0);
    std::unique_ptr<ChildProcess> saver = start("/s");
    ASSERT_EQ(wait_until_covering(1).size(), 1u) << report(*saver);
    ASSERT_TRUE(lines_drawn("HEADLESS-1")) << report(*saver);
    std::optional<Screenshot> shot = desktop_.screenshot("HEADLESS-1");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 1024);
    EXPECT_EQ(shot->count(0x336699), 0);
    EXPECT_LT(share_in_blocks(*shot), 0.5);
    ASSERT_TRUE(desktop_.press_key("Escape"));
    EXPECT_EQ(saver->wait_exit(milliseconds(5000)), 0) << report(*saver);
}

// Both outputs covered, of one scale or (the second at scale 2) of two.
TEST_F(SaverOnWayland, CoversEveryOutput) {
    std::string second = desktop_.add_output();
    ASSERT_NE(second, "");
    for (int scale : {1, 2}) {
        SCOPED_TRACE("the second output at scale " + std::to_string(scale));
        ASSERT_EQ(desktop_.run({"swaymsg", "output " + second + " scale " + std::to_string(scale)}),
                  0);
        std::unique_ptr<ChildProcess> saver = start("/s");
        std::vector<SwayView> covering = wait_until_covering(2);
        ASSERT_EQ(covering.size(), 2u) << report(*saver);
        EXPECT_NE(covering[0].output, covering[1].output);
        for (const std::string& output : {std::string("HEADLESS-1"), second}) {
            SCOPED_TRACE(output);
            // Each output's picture is the saver's: no pixel of the desktop.
            bool covered = wait_until(
                [&] {
                    std::optional<Screenshot> shot = desktop_.screenshot(output);
                    return shot && shot->count(0x336699) == 0;
                },
                milliseconds(5000), milliseconds(100));
            EXPECT_TRUE(covered);
        }
        ASSERT_TRUE(desktop_.press_key("Escape"));
        EXPECT_EQ(saver->wait_exit(milliseconds(5000)), 0) << report(*saver);
    }
}

TEST_F(SaverOnWayland, SetupIsAWindowOfItsOwnThatEscapeEnds) {
    ASSERT_GT(headless_setup().width, 0);
    std::unique_ptr<ChildProcess> setup = start("/c");
    std::vector<SwayView> windows = wait_for_windows({"Quivera Setup"});
    ASSERT_EQ(windows.size(), 1u) << report(*setup);
    const SwayView& dialog = windows.front();
    EXPECT_FALSE(dialog.fullscreen);
    EXPECT_TRUE(dialog.floating);
    // The program's own frame and nothing of the compositor's: the pixels
    // of the headless host.
    bool same = wait_until(
        [&] {
            std::optional<Screenshot> shot = desktop_.screenshot(dialog);
            return shot && drawn_as_headless(*shot);
        },
        milliseconds(5000), milliseconds(100));
    EXPECT_TRUE(same) << "the window at " << dialog.x << "," << dialog.y << " (" << dialog.width
                      << "x" << dialog.height << ") is not the headless host's dialog";
    ASSERT_TRUE(desktop_.press_key("Escape"));
    EXPECT_EQ(setup->wait_exit(milliseconds(5000)), 1) << report(*setup);
}

// On an output of scale 2, the dialog keeps its size in the compositor's
// layout, and each of its pixels is a 2x2 block of the output's: the
// headless host's dialog, sharp. So too when the scale changes under it.
// The compositor would scale a buffer of the window's own size up to the
// same blocks, so the buffers the saver gives it are read off its log.
TEST_F(SaverOnWayland, SetupOnAScaledOutputIsTheHeadlessDialogInBlocks) {
    ASSERT_GT(headless_setup().width, 0);
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "scaled before it opens" : "scaled while it is open");
        auto scale = [&](int s) {
            ASSERT_EQ(desktop_.run({"swaymsg", "output HEADLESS-1 scale " + std::to_string(s)}), 0);
        };
        scale(before ? 2 : 1);
        std::unique_ptr<ChildProcess> setup = start("/c", {{"WAYLAND_DEBUG", "client"}});
        std::vector<SwayView> windows = wait_for_windows({"Quivera Setup"});
        ASSERT_EQ(windows.size(), 1u) << report(*setup);
        if (!before) {
            // The output's half as large in the layout: the window is
            // brought back onto it.
            scale(2);
            ASSERT_EQ(desktop_.run({"swaymsg", "[app_id=zorvane] move position center"}), 0);
            ASSERT_TRUE(wait_until(
                [&] {
                    windows = wait_for_windows({"Quivera Setup"});
                    return windows.size() == 1 && windows[0].x + windows[0].width <= 512 &&
                           windows[0].y + windows[0].height <= 384;
                },
                milliseconds(5000), milliseconds(100)));
        }
        const SwayView& dialog = windows.front();
        std::optional<Screenshot> shot;
        bool same = wait_until(
            [&] {
                shot = desktop_.screenshot(dialog);
                std::optional<Screenshot> small = shot ? blocks_as_pixels(*shot, 2) : std::nullopt;
                return small && small->width == dialog.width && drawn_as_headless(*small);
            },
            milliseconds(5000), milliseconds(100));
        EXPECT_TRUE(same) << "the window at " << dialog.x << "," << dialog.y << " (" << dialog.width
                          << "x" << dialog.height << ", shot " << (shot ? shot->width : 0) << "x"
                          << (shot ? shot->height : 0)
                          << ") is not the headless host's dialog in 2x2 blocks";
        ASSERT_TRUE(desktop_.press_key("Escape"));
        EXPECT_EQ(setup->wait_exit(milliseconds(5000)), 1);
        // A buffer of the output's pixels: twice the window's size, at scale 2.
        std::string log = setup->err();
        std::string buffer = ", " + std::to_string(dialog.width * 2) + ", " +
                             std::to_string(dialog.height * 2) + ", " +
                             std::to_string(dialog.width * 2 * 4) + ", ";
        EXPECT_NE(log.find("set_buffer_scale(2)"), std::string::npos);
        EXPECT_NE(log.find(buffer), std::string::npos) << "no buffer \"" << buffer << "\"";
    }
}

TEST_F(SaverOnWayland, ChangePasswordIsAWindowOfItsOwnBesideSetup) {
    std::unique_ptr<ChildProcess> setup = start("/c");
    ASSERT_EQ(wait_for_windows({"Quivera Setup"}).size(), 1u) << report(*setup);
    // Password Protected on, then Set Password..., by their mnemonics.
    ASSERT_TRUE(desktop_.run({"wtype", "-s", "200", "-M", "alt", "-k", "p", "-m", "alt", "-s",
                              "200", "-M", "alt", "-k", "s", "-m", "alt"}) == 0);
    EXPECT_EQ(wait_for_windows({"Quivera Setup", "Change Password"}).size(), 2u) << report(*setup);
    ASSERT_TRUE(desktop_.press_key("Escape"));
    EXPECT_EQ(wait_for_windows({"Quivera Setup"}).size(), 1u) << report(*setup);
    ASSERT_TRUE(desktop_.press_key("Escape"));
    EXPECT_EQ(setup->wait_exit(milliseconds(5000)), 1) << report(*setup);
}

// Pixels of two pictures of a window that differ.
int differing(const Screenshot& a, const Screenshot& b) {
    if (a.width != b.width || a.height != b.height)
        return a.width * a.height;
    int n = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        n += a.rgb[i] != b.rgb[i];
    return n;
}

TEST_F(SaverOnWayland, ADropDownListOpensBesideSetupAndCloses) {
    std::unique_ptr<ChildProcess> setup = start("/c");
    std::vector<SwayView> windows = wait_for_windows({"Quivera Setup"});
    ASSERT_EQ(windows.size(), 1u) << report(*setup);
    // Tab to the first colour list, then Alt+Down: the list opens, as a
    // popup of its own, over the dialog.
    ASSERT_EQ(desktop_.run({"wtype", "-s", "200", "-k", "Tab", "-k", "Tab", "-k", "Tab", "-k",
                            "Tab", "-k", "Tab", "-k", "Tab"}),
              0);
    // Once the keys are handled, the picture stays.
    std::optional<Screenshot> closed, last;
    ASSERT_TRUE(wait_until(
        [&] {
            last = std::exchange(closed, desktop_.screenshot(windows[0]));
            return closed && last && differing(*closed, *last) == 0;
        },
        milliseconds(5000), milliseconds(150)));
    ASSERT_EQ(desktop_.run({"wtype", "-s", "200", "-M", "alt", "-k", "Down", "-m", "alt"}), 0);
    std::optional<Screenshot> open;
    EXPECT_TRUE(wait_until(
        [&] {
            open = desktop_.screenshot(windows[0]);
            return open && differing(*open, *closed) > 2000;
        },
        milliseconds(5000), milliseconds(100)))
        << report(*setup);
    ASSERT_TRUE(desktop_.press_key("Escape"));
    EXPECT_TRUE(wait_until(
        [&] {
            std::optional<Screenshot> now = desktop_.screenshot(windows[0]);
            return now && differing(*now, *closed) < 200;
        },
        milliseconds(5000), milliseconds(100)))
        << "the list did not close";
    ASSERT_TRUE(desktop_.press_key("Escape"));
    EXPECT_EQ(setup->wait_exit(milliseconds(5000)), 1) << report(*setup);
}

// The compositor's close is the system menu's Close, which the saver and
// its password prompt both ignore: it never takes a protected saver past
// its password.
TEST_F(SaverOnWayland, TheCompositorsCloseNeverEndsAProtectedSaver) {
    windir_.write("control.ini", saver_ini({.protect = true}));
    windir_.give_to(desktop_.user());
    std::unique_ptr<ChildProcess> saver = start("/s");
    ASSERT_EQ(wait_until_covering(1).size(), 1u) << report(*saver);
    auto close = [&] { return desktop_.run({"swaymsg", "[app_id=zorvane] kill"}) == 0; };
    // The prompt's caption bar is the only thing of its colour.
    auto prompt = [&](bool shown) {
        return wait_until(
            [&] {
                std::optional<Screenshot> shot = desktop_.screenshot("HEADLESS-1");
                return shot && (shot->count(0x000080) >= 2000) == shown;
            },
            milliseconds(5000), milliseconds(50));
    };
    ASSERT_TRUE(close());
    EXPECT_FALSE(saver->wait_exit(milliseconds(1000))) << report(*saver);
    ASSERT_TRUE(desktop_.press_key("Escape"));
    ASSERT_TRUE(prompt(true)) << report(*saver);
    ASSERT_TRUE(close());
    EXPECT_FALSE(saver->wait_exit(milliseconds(1000))) << report(*saver);
    EXPECT_TRUE(prompt(true));
    // Only the password ends it.
    ASSERT_EQ(desktop_.run({"wtype", "-s", "300", std::string(saver_password)}), 0);
    ASSERT_TRUE(desktop_.press_key("Return"));
    EXPECT_EQ(saver->wait_exit(milliseconds(5000)), 0) << report(*saver);
}

TEST_F(SaverOnWayland, EndsAtOnceWhenTheCompositorGoes) {
    std::unique_ptr<ChildProcess> saver = start("/s");
    ASSERT_EQ(wait_until_covering(1).size(), 1u) << report(*saver);
    ASSERT_TRUE(lines_drawn("HEADLESS-1")) << report(*saver);
    desktop_.compositor().signal(SIGKILL);
    std::optional<int> status = saver->wait_exit(milliseconds(1000));
    ASSERT_TRUE(status) << "the saver outlived the compositor by a second";
    EXPECT_EQ(*status, 1);
    EXPECT_NE(saver->err().find("Wayland compositor"), std::string::npos) << saver->err();
    EXPECT_EQ(saver->err().find(": ."), std::string::npos) << saver->err();
}

} // namespace
