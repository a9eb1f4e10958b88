// Run mode on a real X desktop: the one window over every monitor, the
// grabs it holds, what it draws, where its password prompt opens and the
// input that ends it.
#include "support/x11_saver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// gtest builds test names from this string, so a case's name field has to be unique in its suite
// and free of spaces and dashes.
template <class Case> std::string case_name(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

const std::vector<std::string> needed = {"Xvfb", "openbox", "xdotool", "xlogo"};

// Each test starts its own desktop through start() and then runs a saver on it, so no window, grab
// or pointer position carries over from one test to the next.
class RunModeOnX : public testing::Test {
  protected:
    // Called from the test body rather than from SetUp, since the tests want different screens.
    // GTEST_SKIP returns from this method alone, which is why callers ask IsSkipped() before they
    // go on.
    void start(const DesktopOptions& options = {}) {
        std::string missing = missing_programs(needed);
        if (!missing.empty())
            GTEST_SKIP() << "not installed: " << missing;
        ASSERT_EQ(desktop_.start(options), "");
        // A client window for the saver to cover. Waiting for it here makes it part of the desktop
        // before a test takes a picture or starts the saver.
        xlogo_ = desktop_.start_client({"xlogo", "-geometry", "200x150+20+20"});
        ASSERT_NE(desktop_.wait_for_client("xlogo", milliseconds(10000)), 0u)
            << "xlogo did not come up: " << xlogo_->err();
    }

    XDesktop desktop_;
    // Declared after desktop_, so it is destroyed first, while the desktop its program runs on is
    // still there.
    std::unique_ptr<ChildProcess> xlogo_;
};

TEST_F(RunModeOnX, OneOverrideRedirectWindowCoversEveryMonitorAndHoldsTheGrabs) {
    start({.width = 2560, .height = 1024, .monitors = 2});
    if (IsSkipped())
        return;
    ASSERT_EQ(desktop_.monitors().size(), 2u);
    SaverRun saver(desktop_, {.protect = true});
    std::string why;
    ASSERT_NE(saver.wait_until_running(why), 0u) << why;

    std::vector<TopWindow> shown = saver.new_windows();
    // Fatal, because front() below needs an element; a second window would also make it unclear
    // which one the later checks speak of.
    ASSERT_EQ(shown.size(), 1u) << "the saver shows more than one top-level window";
    const TopWindow& window = shown.front();
    EXPECT_EQ(window.id, saver.window());
    EXPECT_TRUE(window.override_redirect) << "the window manager could move or hide it";
    EXPECT_TRUE(window.input_output);
    EXPECT_EQ(window.rect, desktop_.screen());
    for (const XRect& monitor : desktop_.monitors())
        EXPECT_TRUE(window.rect.contains(monitor)) << "monitor " << to_string(monitor);
    EXPECT_EQ(desktop_.window_name(window.id), "Quivera");
    EXPECT_EQ(desktop_.window_class(window.id),
              (std::pair<std::string, std::string>{"zorvane", "Quivera"}));
    EXPECT_TRUE(saver.on_top());

    // It draws on every monitor: the lines bounce off the root's edges.
    for (const XRect& monitor : desktop_.monitors())
        EXPECT_TRUE(wait_until([&] { return line_pixels(desktop_.image(monitor)) > 0; },
                               milliseconds(15000), milliseconds(100)))
            << "no line reached monitor " << to_string(monitor);

    // Polled, as a grab need not be held yet at the moment the window is found running.
    EXPECT_TRUE(wait_until([&] { return desktop_.keyboard_grabbed_elsewhere(); },
                           milliseconds(5000), milliseconds(50)))
        << "another client can grab the keyboard while the saver runs";
    EXPECT_TRUE(wait_until([&] { return desktop_.pointer_grabbed_elsewhere(); }, milliseconds(5000),
                           milliseconds(50)))
        << "another client can grab the pointer while the saver runs";

    EXPECT_EQ(saver.unlock(why), 0) << why;
}

// The screen under the lines: the desktop as it was at the start, or black.
class UnderTheLines : public RunModeOnX, public testing::WithParamInterface<bool> {};

TEST_P(UnderTheLines, IsTheDesktopAsItWasOrBlack) {
    start();
    if (IsSkipped())
        return;
    const bool clear = GetParam();
    // Taken before the saver starts, because its window covers the whole screen afterwards.
    Pixels before = desktop_.image();
    SaverRun saver(desktop_, {.clear_screen = clear});
    std::string why;
    ASSERT_NE(saver.wait_until_running(why), 0u) << why;
    Pixels shown = desktop_.image();
    // Two percent of the pixels may be neither background nor line: of 1000, at least 980 have to
    // be one or the other. The size is cast before it is multiplied by 98, so the product is an
    // int and fits up to about 21.9 million pixels.
    int as_expected = 0, lines = 0;
    for (int y = 0; y < shown.rect.height; ++y)
        for (int x = 0; x < shown.rect.width; ++x) {
            uint32_t rgb = shown.at(x, y);
            lines += is_line_colour(rgb);
            // With the screen cleared the expected pixel is 0, black; otherwise it is the one that
            // stood at the same place before the start.
            as_expected += rgb == (clear ? 0u : before.at(x, y));
        }
    // Without this a saver that draws nothing would pass, since a bare background meets the next
    // check by itself.
    EXPECT_GT(lines, 0);
    // The lines cover a small part; everything else is the background.
    EXPECT_GE(as_expected + lines, static_cast<int>(shown.rgb.size()) * 98 / 100)
        << as_expected << " of " << shown.rgb.size() << " pixels are the expected background";
}

// Off is the false case, which expects the old desktop under the lines; On expects black.
INSTANTIATE_TEST_SUITE_P(ClearScreen, UnderTheLines, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& clear) {
                             return std::string(clear.param ? "On" : "Off");
                         });

struct PointerCase {
    const char* name;
    int x, y;    // where the pointer is when the saver starts
    int monitor; // which of the two holds it
};
// gtest finds this by argument-dependent lookup and prints the name in failure messages instead of
// the struct's raw bytes. It has to stay in the namespace of its type.
void PrintTo(const PointerCase& c, std::ostream* os) {
    *os << c.name;
}

class PromptPlacement : public RunModeOnX, public testing::WithParamInterface<PointerCase> {};

TEST_P(PromptPlacement, PasswordPromptOpensWhollyOnTheMonitorWithThePointer) {
    start({.width = 2560, .height = 1024, .monitors = 2});
    if (IsSkipped())
        return;
    const PointerCase& c = GetParam();
    // Moved before the saver starts: later on the move would itself be input to the running saver.
    desktop_.warp_pointer(c.x, c.y);
    SaverRun saver(desktop_, {.protect = true});
    std::string why;
    ASSERT_NE(saver.wait_until_running(why), 0u) << why;

    // The same key ends an unprotected saver, as the Key case of UnprotectedEnd shows; with
    // protection on it has to bring up the prompt.
    desktop_.run({"xdotool", "key", "a"});
    ASSERT_TRUE(wait_until([&] { return prompt_showing(desktop_.image()); }, milliseconds(10000),
                           milliseconds(50)))
        << "a key did not bring up the password prompt; " << saver.report();
    std::optional<XRect> box = prompt_box(desktop_.image());
    ASSERT_TRUE(box);
    // at() throws if the desktop has fewer monitors than the case expects, where plain indexing
    // would read past the end.
    const XRect monitor = desktop_.monitors().at(static_cast<size_t>(c.monitor));
    EXPECT_TRUE(monitor.contains(*box)) << "the prompt lies at " << to_string(*box)
                                        << ", the pointer's monitor is " << to_string(monitor);
    // A stray fragment a few pixels wide would also lie inside the monitor, so the box has to have
    // a plausible size as well.
    EXPECT_GT(box->width, 100);
    EXPECT_GT(box->height, 60);

    EXPECT_EQ(saver.unlock(why), 0) << why;
}

// The screen's middle is at x 1280, so 300 falls in the left half and 2200 in the right.
INSTANTIATE_TEST_SUITE_P(OnTwoMonitors, PromptPlacement,
                         testing::Values(PointerCase{"PointerOnTheLeft", 300, 200, 0},
                                         PointerCase{"PointerOnTheRight", 2200, 800, 1}),
                         case_name<PointerCase>);

// What ends an unprotected saver, each on a fresh desktop. A move of one
// pixel never does: it is within the tolerance of the reference point,
// whether that came with the start or with this first move.
struct EndCase {
    const char* name;
    // One argument list per command, run in order, with the saver checked after each.
    std::vector<std::vector<std::string>> before; // input that must not end it
    std::vector<std::string> ending;
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class UnprotectedEnd : public RunModeOnX, public testing::WithParamInterface<EndCase> {};

TEST_P(UnprotectedEnd, EndsWithStatusZero) {
    start();
    if (IsSkipped())
        return;
    const EndCase& c = GetParam();
    SaverRun saver(desktop_, {});
    std::string why;
    ASSERT_NE(saver.wait_until_running(why), 0u) << why;
    // Empty for Key and Click, which go straight to the ending input. For the move case a passing
    // run waits the full half second, as wait_exit gives no value while the saver still runs.
    for (const std::vector<std::string>& input : c.before) {
        desktop_.run(input);
        // The time it would take to react; the input must not end it.
        EXPECT_FALSE(saver.process().wait_exit(milliseconds(500)))
            << "ended by " << input.back() << "; " << saver.report();
    }
    desktop_.run(c.ending);
    std::optional<int> code = saver.process().wait_exit(milliseconds(10000));
    ASSERT_TRUE(code) << "still running after the ending input; " << saver.report();
    EXPECT_EQ(*code, 0) << saver.report();
    EXPECT_TRUE(saver.new_windows().empty()) << "its window stayed";
}

// The last case moves one pixel and then five more, so the pointer ends six pixels to the right of
// where it began.
INSTANTIATE_TEST_SUITE_P(OnX, UnprotectedEnd,
                         testing::Values(EndCase{"Key", {}, {"xdotool", "key", "a"}},
                                         EndCase{"Click", {}, {"xdotool", "click", "1"}},
                                         EndCase{
                                             "MoveOfAFewPixels",
                                             {{"xdotool", "mousemove_relative", "--", "1", "0"}},
                                             {"xdotool", "mousemove_relative", "--", "5", "0"}}),
                         case_name<EndCase>);

} // namespace
