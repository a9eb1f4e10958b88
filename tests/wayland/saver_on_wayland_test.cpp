// The real zorvane on a Wayland desktop without X: sway on its headless
// backend, as a plain user. A running saver covers every output, draws its
// lines and ends on a key; setup is a window of its own that Escape ends;
// when the compositor goes, the saver goes at once.
#include "support/wayland_desktop.h"
#include "support/x11_saver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using namespace testing_support;

namespace {

int line_pixels(const Screenshot& shot) {
    int n = 0;
    for (uint32_t p : shot.rgb)
        n += is_line_colour(p);
    return n;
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

    std::unique_ptr<ChildProcess> start(const std::string& mode) {
        ChildSpec spec = desktop_.on_desktop({.argv = {zorvane_exe(), mode}});
        spec.env["WIN16_WINDIR"] = windir_.path();
        spec.env["SDL_AUDIODRIVER"] = "dummy";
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

TEST_F(SaverOnWayland, CoversEveryOutput) {
    std::string second = desktop_.add_output();
    ASSERT_NE(second, "");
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

TEST_F(SaverOnWayland, SetupIsAWindowOfItsOwnThatEscapeEnds) {
    std::unique_ptr<ChildProcess> setup = start("/c");
    std::optional<SwayView> dialog;
    wait_until(
        [&] {
            for (const SwayView& v : desktop_.views())
                if (v.app_id == "zorvane")
                    dialog = v;
            return dialog.has_value();
        },
        milliseconds(10000), milliseconds(50));
    ASSERT_TRUE(dialog) << report(*setup);
    EXPECT_FALSE(dialog->fullscreen);
    EXPECT_TRUE(dialog->floating);
    ASSERT_TRUE(desktop_.press_key("Escape"));
    EXPECT_EQ(setup->wait_exit(milliseconds(5000)), 1) << report(*setup);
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
