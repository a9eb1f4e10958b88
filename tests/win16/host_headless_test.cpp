// The headless host: its virtual clock against the script's times, the
// cursor, the calendar, the end of the run when the script runs out, and
// the choice of host from the environment.
#include "core/config.h"
#include "gdi/surface.h"
#include "host/desktop_picture.h"
#include "host/headless/headless_host.h"
#include "host/screen_size.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using win16::HeadlessHost;
using win16::Host;
using win16::HostEvent;
using Kind = win16::HostEvent::Kind;

namespace {

// host_with gives this one size to both the parser and the host, so a "move" that parses lies on
// the host's screen. The numbers in the cursor test follow from it: the middle is 320,240 and the
// last column is 639.
constexpr win16::Size screen{640, 480};

// The name "t.script" is what the host prints when the script runs out, and a death test below
// matches it. A bad script throws from parse_script here, inside the test, while
// create_headless_host ends the process instead. calendar_start is in seconds; the script's waits
// are in milliseconds.
HeadlessHost host_with(const std::string& script, long long calendar_start = 0) {
    return HeadlessHost(screen, win16::parse_script(script, "t.script", screen), calendar_start);
}

// The layer's settings as a test left them are put back afterwards.
class ConfigGuard {
  public:
    // Takes a full copy of the settings, so a guard has to be declared before the test's first
    // change to config().
    ConfigGuard() : saved_(win16::config()) {}
    // Runs also when an ASSERT leaves the test early, so the next test in this process does not
    // inherit a script path or a screen size.
    ~ConfigGuard() { win16::config() = saved_; }

  private:
    win16::Config saved_;
};

// A file in the temporary directory, removed afterwards.
class TempFile {
  public:
    // The process id keeps test processes that run at the same time from writing to each other's
    // files; name tells apart the files of one process.
    TempFile(const std::string& name, const std::string& content)
        : path_((std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name))
                    .string()) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // whole content is on disk before the host opens the file.
        std::ofstream(path_) << content;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

TEST(HeadlessHost, DeadlineBeforeTheNextCommandMovesTheClockToTheDeadline) {
    HeadlessHost host = host_with("wait 100\nclick");
    // The click is due at 100, so a deadline of 25 comes first: the wait returns nothing and
    // leaves the clock at 25, without any real time having to pass.
    EXPECT_EQ(host.wait_event(25), std::nullopt);
    EXPECT_EQ(host.now_ms(), 25u);
    EXPECT_EQ(host.wait_event(50), std::nullopt);
    EXPECT_EQ(host.now_ms(), 50u);
    // A deadline at or after the command: the command comes, at its time.
    auto down = host.wait_event(100);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, Kind::ButtonDown);
    EXPECT_EQ(host.now_ms(), 100u);
    // Both halves of a click carry the same time. The release is already due at 100, so it is
    // handed out at once and the clock does not go on to the deadline of 125.
    auto up = host.wait_event(125);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, Kind::ButtonUp);
    EXPECT_EQ(host.now_ms(), 100u);
}

TEST(HeadlessHost, WithoutDeadlineTheClockJumpsToTheNextCommand) {
    HeadlessHost host = host_with("wait 30\nmove 1 2\nwait 1000\nmove 3 4");
    // With no deadline there is nothing to stop at before the next command, so the clock goes
    // straight to it.
    ASSERT_TRUE(host.wait_event(Host::no_deadline));
    EXPECT_EQ(host.now_ms(), 30u);
    ASSERT_TRUE(host.wait_event(Host::no_deadline));
    // Waits add up from the start of the script: 30 + 1000 gives 1030.
    EXPECT_EQ(host.now_ms(), 1030u);
}

TEST(HeadlessHost, DeadlineAlreadyPassedOnlyPolls) {
    HeadlessHost host = host_with("wait 100\nclick\nwait 100\nclick");
    EXPECT_EQ(host.wait_event(60), std::nullopt);
    // The deadline of 10 lies behind the clock, which stands at 60. Nothing is due, so the call
    // returns empty, and the clock must not run backwards to 10.
    EXPECT_EQ(host.wait_event(10), std::nullopt);
    EXPECT_EQ(host.now_ms(), 60u);
    ASSERT_TRUE(host.wait_event(150)); // the down at 100
    // The up is due too: it comes though the deadline has passed.
    auto up = host.wait_event(0);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, Kind::ButtonUp);
    EXPECT_EQ(host.now_ms(), 100u);
}

TEST(HeadlessHost, CursorFollowsMovesAndPlacesClicks) {
    HeadlessHost host = host_with("click\nmove 30 40\nclick right\nclick");
    // Before any "move" the cursor stands in the middle of the screen: 640 / 2 and 480 / 2.
    EXPECT_EQ(host.cursor_pos(), (win16::Point{320, 240}));
    auto first = host.wait_event(0);
    // A "click" line names no place, so the event takes its position from the cursor at the time
    // it is delivered.
    EXPECT_EQ((win16::Point{first->x, first->y}), (win16::Point{320, 240}));
    // Takes the release of the first click off the queue; without this call the next event would
    // be that release and not the move.
    host.wait_event(0);
    auto move = host.wait_event(0);
    EXPECT_EQ(move->kind, Kind::MouseMove);
    EXPECT_EQ(host.cursor_pos(), (win16::Point{30, 40}));
    auto right = host.wait_event(0);
    EXPECT_EQ(right->button, HostEvent::Right);
    EXPECT_EQ((win16::Point{right->x, right->y}), (win16::Point{30, 40}));
    // Takes the release of the right click, so that the third click's press is the next event
    // after the cursor has been set.
    host.wait_event(0);
    // The program moved the cursor: the next click is where it put it, and
    // it stays on the screen.
    host.set_cursor_pos({700, -5});
    // Each coordinate is clamped by itself: 700 becomes 639, the last column, and -5 becomes 0.
    EXPECT_EQ(host.cursor_pos(), (win16::Point{639, 0}));
    host.set_cursor_pos({5, 6});
    auto third = host.wait_event(0);
    EXPECT_EQ((win16::Point{third->x, third->y}), (win16::Point{5, 6}));
}

TEST(HeadlessHost, CalendarMovesWithTheVirtualClock) {
    // The wait is longer than the deadline used below, so the clock stops at the deadline and not
    // at the click.
    HeadlessHost host = host_with("wait 10000\nclick", 1'000'000);
    EXPECT_EQ(host.calendar_seconds(), 1'000'000);
    host.wait_event(2999);
    // The calendar is the start plus the whole seconds of the virtual clock: 2999 ms count as 2,
    // not 3.
    EXPECT_EQ(host.calendar_seconds(), 1'000'002);
}

TEST(HeadlessHost, RemembersWhatTheLayerAskedFor) {
    HeadlessHost host = host_with("");
    // There is no sound device behind this host, so a caller has to be ready for a null audio
    // pointer.
    EXPECT_EQ(host.audio(), nullptr);
    EXPECT_EQ(host.screen_size(), screen);
    EXPECT_TRUE(host.cursor_shown());
    host.show_cursor(false);
    EXPECT_FALSE(host.cursor_shown());
    host.set_fullscreen(true);
    EXPECT_TRUE(host.fullscreen());
    win16::Rect rects[] = {{0, 0, 5, 5}, {10, 10, 20, 20}};
    // The whole array goes in as a span of two; the next call passes a span of its first element
    // alone. The host adds up rectangles and not calls, so the count is 2 + 1 = 3.
    host.present(rects);
    host.present(std::span(rects, 1));
    EXPECT_EQ(host.presented_rects(), 3u);
}

TEST(HeadlessHost, DesktopIsTealWithAProgramGroupTheSameEveryTime) {
    HeadlessHost host = host_with("");
    win16::Surface a(640, 480), b(640, 480);
    // Drawn twice from one host, so a picture that depended on the clock or on an earlier drawing
    // would show up in the comparison of rows.
    host.draw_desktop(a);
    host.draw_desktop(b);
    EXPECT_EQ(a.pixel(0, 0), win16::desktop_colour);
    EXPECT_EQ(a.pixel(639, 0), win16::desktop_colour);
    EXPECT_EQ(a.pixel(320, 200), 0xFFFFFFu); // the group's client area
    EXPECT_EQ(a.pixel(200, 56), 0x000080u);  // its caption
    // Compares 640 pixels a row. The ASSERT stops at the first row that differs, which keeps a
    // failure down to one message.
    for (int y = 0; y < 480; ++y)
        ASSERT_TRUE(std::equal(a.row(y), a.row(y) + 640, b.row(y))) << "row " << y;
}

TEST(HeadlessHostDeathTest, ScriptRunningOutEndsTheRunWithStatus3) {
    HeadlessHost host = host_with("click\nwait 100");
    // These two calls take the press and the release, both due at 0. What is left of the script is
    // its final wait, so it ends at 100.
    host.wait_event(0);
    host.wait_event(0);
    EXPECT_EQ(host.wait_event(0), std::nullopt);  // a due timer still runs
    EXPECT_EQ(host.wait_event(60), std::nullopt); // the last wait is not over
    // The statement runs in a child process, so the exit does not end the test and this host's
    // clock stays at 60 for the next check. The deadline reaches the script's end at 100, with no
    // event left to deliver. The text is a regular expression matched against the child's stderr.
    EXPECT_EXIT(host.wait_event(100), testing::ExitedWithCode(3),
                "headless host: the script t.script ran out at 100 ms");
    // With no deadline and no events left the wait could never return, so the run ends here as
    // well.
    EXPECT_EXIT(host.wait_event(Host::no_deadline), testing::ExitedWithCode(3), "ran out");
}

TEST(HeadlessHostDeathTest, EmptyScriptRunsOutAtTheFirstWait) {
    // A default Script has neither steps nor a name, which is why the message speaks of
    // WIN16_SCRIPT where the test above got a file name. It ends at 0 ms, so a deadline of 25 is
    // already past its end.
    HeadlessHost host(screen, win16::Script{}, 0);
    EXPECT_EXIT(host.wait_event(25), testing::ExitedWithCode(3),
                "ran out at 0 ms \\(WIN16_SCRIPT is not set\\)");
}

TEST(HeadlessHostDeathTest, MalformedScriptEndsTheProcessWithStatus2) {
    ConfigGuard guard;
    // The fault is on the second line, and the "2" in the expected message is that line's number.
    TempFile script("bad.script", "wait 5\nclick sideways\n");
    // create_headless_host takes the path from the settings when it is called, so one test can try
    // several files by changing config().script between calls.
    win16::config().script = script.path();
    EXPECT_EXIT(win16::create_headless_host(), testing::ExitedWithCode(2),
                "bad.script:2: \"click\" takes left, right or middle");
    win16::config().script = script.path() + ".missing";
    EXPECT_EXIT(win16::create_headless_host(), testing::ExitedWithCode(2),
                "cannot open the script");
    win16::config().script = std::filesystem::temp_directory_path().string();
    EXPECT_EXIT(win16::create_headless_host(), testing::ExitedWithCode(2),
                "is a folder, not a script");
    // This device never reports an end of file, so the size limit has to act while the script is
    // being read; a loader that first read to the end would never finish.
    win16::config().script = "/dev/zero";
    EXPECT_EXIT(win16::create_headless_host(), testing::ExitedWithCode(2),
                "/dev/zero: the script is larger than");
    // The line is over the 4096 bytes a line may have, but the file is far below the size limit
    // for a script, so it is the line check that answers.
    TempFile long_line("long.script", "wait 5\ntype " + std::string(50000, 'x') + "\n");
    win16::config().script = long_line.path();
    EXPECT_EXIT(win16::create_headless_host(), testing::ExitedWithCode(2),
                "long.script:2: the line is longer than 4096 bytes");
    // This is 2^64 - 2: it still fits an unsigned 64-bit number, so it is read as a valid count
    // and then refused by the limit on the script's clock.
    TempFile endless("endless.script", "wait 18446744073709551614\n");
    win16::config().script = endless.path();
    EXPECT_EXIT(win16::create_headless_host(), testing::ExitedWithCode(2),
                "endless.script:1: the script's clock would pass");
}

TEST(HeadlessHost, CreatedFromTheEnvironment) {
    ConfigGuard guard;
    TempFile script("good.script", "move 1 2\n");
    win16::config().script = script.path();
    win16::config().screen = "800x600";
    // Becomes the calendar's starting value in seconds, read back below before the clock has
    // moved.
    win16::config().clock = 86400;
    auto host = win16::create_headless_host();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->screen_size(), (win16::Size{800, 600}));
    EXPECT_EQ(host->calendar_seconds(), 86400);
    // The move has no wait before it, so it is due at 0 and even a deadline of 0 delivers it.
    auto move = host->wait_event(0);
    ASSERT_TRUE(move);
    EXPECT_EQ((win16::Point{move->x, move->y}), (win16::Point{1, 2}));
}

struct SizeCase {
    const char* text;
    // Empty means that the text must be refused.
    std::optional<win16::Size> size;
};

// Each side may be 1 to 8192, so 8192 passes and 8193 does not. The separator may be x or X, but a
// sign, a leading blank or anything after the second number makes the text invalid. 99999999999
// does not fit 32 bits and has to be refused, not cut down to a number that would pass.
TEST(HostScreenSize, ParsesWidthByHeight) {
    const SizeCase cases[] = {
        {"640x480", win16::Size{640, 480}},
        {"1024X768", win16::Size{1024, 768}},
        {"1x8192", win16::Size{1, 8192}},
        {"7680x4320", win16::Size{7680, 4320}},
        {"640", std::nullopt},
        {"640x", std::nullopt},
        {"x480", std::nullopt},
        {"0x480", std::nullopt},
        {"-640x480", std::nullopt},
        {"+640x480", std::nullopt},
        {"640x480x", std::nullopt},
        {" 640x480", std::nullopt},
        {"8193x10", std::nullopt},
        {"16384x16384", std::nullopt},
        {"99999999999x1", std::nullopt},
    };
    // Two optionals are equal when both are empty or both hold the same size, so one comparison
    // serves the good and the bad texts.
    for (const SizeCase& c : cases)
        EXPECT_EQ(win16::parse_screen_size(c.text), c.size) << c.text;
}

struct ChoiceCase {
    const char* host;
    const char* screen;
    bool made;
    const char* says; // on stderr
};

// Without DISPLAY, WAYLAND_DISPLAY chooses the Wayland host, and one that
// names no compositor is an error that says why. The host is the program's
// module, loaded by the program itself: a run of it, in both modes.
TEST(HostChoice, WaylandWithoutACompositorSaysWhy) {
    for (const char* choice : {"", "wayland"}) {
        for (const char* mode : {"/s", "/c"}) {
            testing_support::RunOptions options;
            options.args = {mode};
            // The variables are set for the child run and not in this process. DISPLAY is emptied
            // so that an X display of the machine running the test cannot be chosen.
            options.env = {{"WIN16_HOST", choice},
                           {"WIN16_SCREEN", ""},
                           {"DISPLAY", ""},
                           {"WAYLAND_DISPLAY", "/nonexistent/wayland-quivera"}};
            testing_support::RunResult r = testing_support::run_zorvane(options);
            EXPECT_EQ(r.exit_code, 2) << choice << " " << mode;
            // The whole of stderr is compared, not a part of it, so one extra line of output from
            // either mode fails the test.
            EXPECT_EQ(r.err, "Quivera: cannot connect to the Wayland compositor "
                             "\"/nonexistent/wayland-quivera\": No such file or directory.\n")
                << choice << " " << mode;
        }
    }
}

TEST(HostChoice, FollowsWin16HostAndTellsWhatWentWrong) {
    ConfigGuard guard;
    // No display here, whatever the test runs under.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // The row for wayland with 8193x100 expects the message about the size although there is no
    // compositor to connect to: the size is checked before the host is opened. The row with an
    // empty host relies on both display variables being unset above.
    const ChoiceCase cases[] = {
        {"headless", "", true, ""},
        {"headless", "320x200", true, ""},
        {"headless", "320by200", false, "WIN16_SCREEN=\"320by200\" is not a screen size"},
        {"headless", "8192x64", true, ""},
        {"headless", "16384x16384", false,
         "WIN16_SCREEN=\"16384x16384\" is larger than any screen this layer drives: each side "
         "may be at most 8192 pixels"},
        {"wayland", "8193x100", false, "is larger than any screen"},
        {"sdl", "", false, "WIN16_HOST=\"sdl\" is not a host"},
        {"", "", false, "set WIN16_HOST=headless"},
        {"windowed", "", false, "WIN16_HOST=\"windowed\" is not a host"},
    };
    for (const ChoiceCase& c : cases) {
        win16::config().host = c.host;
        win16::config().screen = c.screen;
        // A script path left in the settings would be loaded by the headless host, and a bad one
        // would end the test process. Without a script the host is still made; it would run out at
        // its first wait.
        win16::config().script.clear();
        testing::internal::CaptureStderr();
        auto host = win16::create_host(win16::HostMode::Fullscreen, {});
        // Ends the capture begun above. Only one capture of stderr can be open at a time, so each
        // round has to close its own before the next begins.
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(host != nullptr, c.made) << c.host << " " << c.screen;
        // An empty text is found at position 0 of any string, so the rows that succeed put no
        // condition on stderr.
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // A row without a screen text has no size to compare with. The other rows that make a host
        // have a text that parses, so the optional can be dereferenced.
        if (host && *c.screen) {
            EXPECT_EQ(host->screen_size(), *win16::parse_screen_size(c.screen));
        }
    }
}

} // namespace
