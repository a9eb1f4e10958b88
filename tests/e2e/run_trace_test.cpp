// What the saver window does, read from the trace and the screen: its
// creation, every tick, its destruction, the wall sounds and the background.
#include "support/e2e_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

using testing_support::call_of;
using testing_support::count_calls;
using testing_support::Picture;
using testing_support::read_picture;
using testing_support::run_script;
using testing_support::run_zorvane;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::starts_with;
using testing_support::TempWindowsDir;

namespace {

using Lines = std::vector<std::string>;

// The text before the first parenthesis, so "LineTo(5, 10, 20) = 1" gives "LineTo". A line with no
// parenthesis comes back whole, because substr then gets npos as its length.
std::string name_of(const std::string& line) {
    return line.substr(0, line.find('('));
}

// Searches from the right, so an " = " inside a quoted argument is not taken for the result.
// "GetDC(2) = 7" gives "7"; a line that shows no result gives an empty string, which differs from
// the "0" of a failed call.
std::string result_of(const std::string& line) {
    size_t result = line.rfind(" = ");
    return result == std::string::npos ? "" : line.substr(result + 3);
}

Lines names_of(const Lines& lines) {
    Lines names;
    for (const std::string& line : lines)
        names.push_back(name_of(line));
    return names;
}

// Zero or fewer times gives an empty list, so a pattern can drop out of an expected sequence.
Lines repeat(const Lines& lines, int times) {
    Lines all;
    for (int i = 0; i < times; ++i)
        all.insert(all.end(), lines.begin(), lines.end());
    return all;
}

// Takes the left list by value and appends to that copy, so the named patterns in the tests can be
// chained again and again without being changed.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Keeps the Windows directory together with the result of the run, so that a picture the script
// saved there can still be read after run_saver has returned.
struct Saver {
    TempWindowsDir windir;
    RunResult run;
};

// Runs the saver on the given settings and ends it with a key after wait_ms.
void run_saver(Saver& saver, const std::string& settings, int wait_ms = 300,
               const std::map<std::string, std::string>& env = {}, const std::string& shot = "") {
    // The section header is written here, so settings must hold only whole "Key=value" lines of
    // that section. It has to be in place before the run, since the saver reads it while its
    // window is created.
    saver.windir.write("control.ini", "[ScreenSaver.Quivera]\n" + settings);
    // The picture, if one is asked for, is taken after the wait and before the key, while the
    // lines are still on the screen. These settings leave out PWProtected, so the key ends the
    // saver at once and the tests can expect exit code 0.
    saver.run = run_script({"/s"},
                           "wait " + std::to_string(wait_ms) + "\n" +
                               (shot.empty() ? "" : "shot " + saver.windir.file(shot) + "\n") +
                               "key a\nwait 100\n",
                           saver.windir.path(), env);
}

// What the window procedure did for WM_CREATE: the lines up to its default processing.
Lines creation_of(const RunResult& run) {
    // Loading the first string is the first thing creation does, so it marks the start. If it is
    // missing, both searches stop at the end of the trace and the result is empty.
    auto first = std::find_if(run.trace.begin(), run.trace.end(),
                              [](auto& line) { return starts_with(line, "LoadString(1, 1000, "); });
    // Searching from the start found above keeps the range in order. The 1 is WM_CREATE, and its
    // default processing comes after the window procedure's own work.
    auto end = std::find_if(first, run.trace.end(),
                            [](auto& line) { return starts_with(line, "DefWindowProc(2, 1, "); });
    return Lines(first, end);
}

// The lines of each WM_TIMER that the message loop dispatched, before its default processing.
std::vector<Lines> ticks_of(const RunResult& run) {
    std::vector<Lines> ticks;
    const Lines& trace = run.trace;
    for (size_t i = 0; i + 1 < trace.size(); ++i) {
        // Window 2 got WM_TIMER, which is 275, for timer 200, the one that creation starts.
        if (!starts_with(trace[i], "GetMessage({2, 275, 200, 0}"))
            continue;
        Lines tick;
        // The step of two passes over the GetMessage line and the line right after it. The inner
        // loop moves the outer index too, so the search goes on behind this tick. A tick cut off
        // by the end of the trace is still returned, with the lines it has.
        for (i += 2; i < trace.size() && !starts_with(trace[i], "DefWindowProc(2, 275, 200, 0)");
             ++i)
            tick.push_back(trace[i]);
        ticks.push_back(tick);
    }
    return ticks;
}

// What the window procedure did for WM_DESTROY: the lines before PostQuitMessage.
Lines destruction_of(const RunResult& run) {
    // The calls that may belong to the clean-up. A new kind of call in the saver's destruction
    // must be added here, or the backward walk stops at it and loses what came before.
    static const Lines names{"KillTimer", "DeleteObject", "sndPlaySound", "GlobalUnlock",
                             "FreeResource"};
    auto quit = std::find_if(run.trace.begin(), run.trace.end(),
                             [](auto& line) { return starts_with(line, "PostQuitMessage(0)"); });
    auto first = quit;
    // Walks back from PostQuitMessage for as long as the calls are clean-up calls. The test
    // against begin() comes first because the line before the current one is read next.
    while (first != run.trace.begin() &&
           std::count(names.begin(), names.end(), name_of(*(first - 1))))
        --first;
    return Lines(first, quit);
}

// The third colour goes beyond a byte on purpose: of 300 0 256 only the low bytes 44, 0 and 0
// count, so its pen is expected with colour 44. Red is the low byte of a pen's colour, which makes
// 0 255 0 come out as 65280.
const std::string kSettings =
    "Line1=1\nLine2=1\nLine3=1\nColour1=255 0 0\nColour2=0 255 0\nColour3=300 0 256\nSound=1\n";

TEST(RunTrace, CreationLoadsSettingsAndSoundsThenStartsTimerPaletteAndPens) {
    Saver saver;
    run_saver(saver, kSettings);
    ASSERT_EQ(saver.run.exit_code, 0) << saver.run.err;

    // The palette description's memory is left to the implementation.
    Lines creation;
    for (const std::string& line : creation_of(saver.run))
        if (!starts_with(line, "Local"))
            creation.push_back(line);
    const std::string ini = "\"ScreenSaver.Quivera\", ";
    // Each entry is only the start of a line and stops before handles, pointers and other values
    // that the test does not fix. The order matters as much as the calls do.
    const Lines expected = {
        "LoadString(1, 1000, ",
        "LoadString(1, 1001, ",
        "LoadString(1, 1002, ",
        "LoadString(1, 1003, ",
        "LoadString(1, 1004, ",
        "LoadString(1, 1005, ",
        "LoadString(1, 1006, ",
        "LoadString(1, 1009, ",
        "LoadString(1, 1008, ",
        "GetPrivateProfileInt(" + ini + "\"Line1\", 15, ",
        "GetPrivateProfileInt(" + ini + "\"Line2\", 15, ",
        "GetPrivateProfileInt(" + ini + "\"Line3\", 15, ",
        "GetPrivateProfileString(" + ini + "\"Colour1\", ",
        "GetPrivateProfileString(" + ini + "\"Colour2\", ",
        "GetPrivateProfileString(" + ini + "\"Colour3\", ",
        "GetPrivateProfileInt(" + ini + "\"Sound\", 0, ",
        "GetPrivateProfileInt(" + ini + "\"ClearScreen\", 0, ",
        "GetPrivateProfileInt(" + ini + "\"PWProtected\", 0, ",
        "FindResource(1, \"Sound\", \"LWAVE\")",
        "LoadResource(",
        "LockResource(",
        "FindResource(1, \"Sound\", \"RWAVE\")",
        "LoadResource(",
        "LockResource(",
        "FindResource(1, \"Sound\", \"TWAVE\")",
        "LoadResource(",
        "LockResource(",
        "FindResource(1, \"Sound\", \"BWAVE\")",
        "LoadResource(",
        "LockResource(",
        "SetTimer(2, 200, 25, 0)",
        "CreatePalette(",
        "GetDC(2)",
        "SelectPalette(",
        "RealizePalette(",
        "ReleaseDC(2, ",
        "GetClientRect(2, {0, 0, 640, 480})",
        "GetCalendarTime()",
        // The eraser first, then each line's pen from the low bytes of its words.
        "CreatePen(0, 1, 0)",
        "CreatePen(0, 1, 255)",
        "CreatePen(0, 1, 65280)",
        "CreatePen(0, 1, 44)",
    };
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(creation.size(), expected.size()) << ::testing::PrintToString(creation);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(starts_with(creation[i], expected[i])) << creation[i] << " for " << expected[i];

    // The palette is the one made here, realised in the context just got.
    auto line_of = [&](const std::string& name) {
        return *std::find_if(creation.begin(), creation.end(),
                             [&](auto& line) { return name_of(line) == name; });
    };
    // Follows the handles through the calls. If GetDC gave 7 and CreatePalette gave 9, the lines
    // must read SelectPalette(7, 9, 0), RealizePalette(7) and ReleaseDC(2, 7).
    std::string dc = result_of(line_of("GetDC"));
    EXPECT_EQ(call_of(line_of("SelectPalette")),
              "SelectPalette(" + dc + ", " + result_of(line_of("CreatePalette")) + ", 0)");
    EXPECT_EQ(call_of(line_of("RealizePalette")), "RealizePalette(" + dc + ")");
    EXPECT_EQ(call_of(line_of("ReleaseDC")), "ReleaseDC(2, " + dc + ")");
}

TEST(RunTrace, TickDrawsAllLinesThenErasesThenReleasesTheContextBeforeAnySound) {
    // The parts of a tick, joined below into the exact sequence of calls. The expected order puts
    // all drawing before all erasing, so one selection of the eraser serves every line.
    const Lines begin{"GetClientRect", "GetDC", "SelectPalette", "RealizePalette"};
    const Lines draw{"SelectObject", "MoveTo", "LineTo"};
    // Added for a line whose colour is 0 0 0 or 65535 65535 65535 in these cases: its pen is
    // deleted and made anew in each tick before it draws. The first case sets no colours and keeps
    // its pens.
    const Lines replace{"DeleteObject", "CreatePen"};
    const Lines erase{"MoveTo", "LineTo"};
    // Two selections with the same name but different roles: the first picks the black pen, the
    // last puts back the pen that the context came with.
    const Lines eraser{"SelectObject"}, saved{"SelectObject"}, end{"ReleaseDC"};
    struct Case {
        const char* settings;
        Lines tick;
    };
    // The trail length does not change the number of calls: a line set to 40 draws once and erases
    // once per tick, as one set to 1 does. A line set to 0 drops out entirely. The third case has
    // two lines on, so its tick is 4 + 2 * 5 + 1 + 2 * 2 + 1 + 1 = 21 calls.
    const Case cases[] = {
        {"Line1=1\nLine2=1\nLine3=1\n",
         begin + repeat(draw, 3) + eraser + repeat(erase, 3) + saved + end},
        {"Line1=40\nLine2=2\nLine3=1\nColour1=0 0 0\nColour2=0 0 0\nColour3=0 0 0\n",
         begin + repeat(replace + draw, 3) + eraser + repeat(erase, 3) + saved + end},
        {"Line1=1\nLine2=0\nLine3=2\nColour1=65535 65535 65535\nColour3=65535 65535 65535\n",
         begin + repeat(replace + draw, 2) + eraser + repeat(erase, 2) + saved + end},
        {"Line1=3\nLine2=0\nLine3=0\nColour1=0 0 0\n",
         begin + replace + draw + eraser + erase + saved + end},
        // Nothing to draw: no pen is selected, and none is put back.
        {"Line1=0\nLine2=0\nLine3=0\n", begin + end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        Saver saver;
        run_saver(saver, std::string(c.settings) + "Sound=1\n", 10000);
        ASSERT_EQ(saver.run.exit_code, 0) << saver.run.err;
        std::vector<Lines> ticks = ticks_of(saver.run);
        // At 25 ms a tick, 10 seconds have room for 400; the lower bound leaves slack for the
        // timer.
        ASSERT_GE(ticks.size(), 300u);
        int sounds = 0;
        for (const Lines& tick : ticks) {
            Lines names = names_of(tick);
            // Wall sounds, if any, come after the context has been released.
            while (!names.empty() && names.back() == "sndPlaySound") {
                names.pop_back();
                ++sounds;
            }
            ASSERT_EQ(names, c.tick) << ::testing::PrintToString(tick);
        }
        // Without a single sound in the run, the order of release and sound would not have been
        // tested at all.
        EXPECT_GT(sounds, 0);
    }
}

TEST(RunTrace, TickDrawsWithTheLinePensAndPutsTheSavedPenBack) {
    Saver saver;
    run_saver(saver, kSettings, 1000);
    ASSERT_EQ(saver.run.exit_code, 0) << saver.run.err;
    // Results in the order of creation: the eraser at index 0, then the lines at 1 to 3.
    Lines pens;
    for (const std::string& line : creation_of(saver.run))
        if (name_of(line) == "CreatePen")
            pens.push_back(result_of(line));
    ASSERT_EQ(pens.size(), 4u); // the eraser, then lines 1 to 3

    Lines previous_draws;
    // The tick is a copy, because trailing wall sounds are taken off it to leave a fixed layout.
    for (Lines tick : ticks_of(saver.run)) {
        while (!tick.empty() && name_of(tick.back()) == "sndPlaySound")
            tick.pop_back();
        // Guards the fixed indexes below: 0 to 3 prepare the context, 4 to 12 are three lines of
        // select, move and draw, 13 selects the eraser, 14 to 19 are three erasing pairs, 20
        // restores the pen and 21 releases the context.
        ASSERT_EQ(tick.size(), 22u);
        std::string dc = result_of(tick[1]);
        std::string at = "(" + dc + ", ";
        EXPECT_EQ(call_of(tick[4]), "SelectObject" + at + pens[1] + ")");
        EXPECT_EQ(call_of(tick[7]), "SelectObject" + at + pens[2] + ")");
        EXPECT_EQ(call_of(tick[10]), "SelectObject" + at + pens[3] + ")");
        EXPECT_EQ(call_of(tick[13]), "SelectObject" + at + pens[0] + ")");
        // SelectObject returns the object it replaces, so the result of the tick's first selection
        // is the pen the context came with. That is the one that must go back in.
        EXPECT_EQ(call_of(tick[20]), "SelectObject" + at + result_of(tick[4]) + ")");
        EXPECT_EQ(call_of(tick[21]), "ReleaseDC(2, " + dc + ")");
        // With a trail of one, each tick wipes out the copy that the last one drew.
        Lines draws, erases;
        // Cutting at the first comma leaves only the coordinates. The context handle before it may
        // differ from tick to tick and would spoil the comparison.
        for (size_t i : {5u, 6u, 8u, 9u, 11u, 12u})
            draws.push_back(call_of(tick[i]).substr(tick[i].find(',')));
        for (size_t i : {14u, 15u, 16u, 17u, 18u, 19u})
            erases.push_back(call_of(tick[i]).substr(tick[i].find(',')));
        // The first tick has no earlier drawing to compare with.
        if (!previous_draws.empty()) {
            EXPECT_EQ(erases, previous_draws);
        }
        previous_draws = draws;
    }
}

TEST(RunTrace, DestructionReleasesWhatCreationGot) {
    // The empty entry is the run without a fault. The others make one acquisition fail, and "#2"
    // picks the second call of that name, so each run shows that the clean-up leaves out just what
    // was not obtained.
    for (const char* fault :
         {"", "SetTimer", "CreatePalette", "FindResource#1", "LoadResource#2", "LockResource#3"}) {
        SCOPED_TRACE(fault);
        Saver saver;
        std::map<std::string, std::string> env;
        if (*fault)
            env["WIN16_FAIL"] = fault;
        run_saver(saver, "Sound=1\n", 300, env);
        ASSERT_EQ(saver.run.exit_code, 0) << saver.run.err;

        std::string timer, palette;
        Lines pens, waves; // resource handles, "0" when not loaded
        std::vector<bool> locked;
        for (const std::string& line : creation_of(saver.run)) {
            std::string name = name_of(line);
            if (name == "SetTimer")
                timer = result_of(line);
            else if (name == "CreatePalette")
                palette = result_of(line);
            else if (name == "CreatePen")
                pens.push_back(result_of(line));
            else if ((name == "FindResource" && result_of(line) == "0") || name == "LoadResource") {
                waves.push_back(result_of(line));
                locked.push_back(false);
            } else if (name == "LockResource") {
                locked.back() = result_of(line) != "0";
            }
        }
        ASSERT_EQ(pens.size(), 4u);
        ASSERT_EQ(waves.size(), 4u);

        Lines expected;
        if (timer != "0")
            expected.push_back("KillTimer(2, 200)");
        // The line pens go first and the eraser last, although creation made the eraser first.
        for (const std::string& pen : {pens[1], pens[2], pens[3], pens[0]})
            expected.push_back("DeleteObject(" + pen + ")");
        if (palette != "0")
            expected.push_back("DeleteObject(" + palette + ")");
        // The sound stops before any wave image goes.
        expected.push_back("sndPlaySound(0, 0)");
        for (size_t i = 0; i < 4; ++i) {
            if (locked[i])
                expected.push_back("GlobalUnlock(" + waves[i] + ")");
            if (waves[i] != "0")
                expected.push_back("FreeResource(" + waves[i] + ")");
        }
        Lines destruction;
        for (const std::string& line : destruction_of(saver.run))
            destruction.push_back(call_of(line));
        EXPECT_EQ(destruction, expected);

        // Without a timer nothing moves; without a palette none is ever selected.
        EXPECT_EQ(ticks_of(saver.run).empty(), std::string(fault) == "SetTimer");
        EXPECT_EQ(count_calls(saver.run, "SelectPalette(") == 0,
                  std::string(fault) == "CreatePalette");
    }
}

// Switching a line off stops its drawing but not its movement, which is why the walls are still
// heard.
TEST(RunTrace, LinesThatAreOffStillHitTheWallsAndSoundOnlyWhenSoundIsOn) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "Sound=1" : "Sound=0");
        Saver saver;
        // Every endpoint crosses the screen within 320 ticks.
        run_saver(saver,
                  std::string("Line1=0\nLine2=0\nLine3=0\nSound=") + (sound ? "1" : "0") + "\n",
                  10000);
        ASSERT_EQ(saver.run.exit_code, 0) << saver.run.err;
        EXPECT_EQ(count_calls(saver.run, "MoveTo("), 0);
        EXPECT_EQ(count_calls(saver.run, "LineTo("), 0);
        int plays = count_calls(saver.run, "sndPlaySound(ptr, 7)");
        EXPECT_EQ(plays > 0, sound) << plays;
        // The one call beyond the plays is the stop at destruction, which is made with sound off
        // as well: with Sound=0 there are no plays and one call in all.
        EXPECT_EQ(count_calls(saver.run, "sndPlaySound("), plays + 1);
        EXPECT_EQ(count_calls(saver.run, "sndPlaySound(0, 0)"), 1);
    }
}

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kTeal = 0x008080; // the desktop's background
// In the order of the settings below. A pixel has red in its high byte, so 255 255 0 is 0xFFFF00,
// the reverse of the pen colours in the trace. None of the three equals black or the desktop's
// teal, so each pixel can be told apart.
const std::vector<uint32_t> kLineColours = {0xFFFF00, 0xFF00FF, 0x00FFFF};
const std::string kColouredLines = "Line1=1\nLine2=1\nLine3=1\nColour1=255 255 0\n"
                                   "Colour2=255 0 255\nColour3=0 255 255\n";

bool is_line_colour(uint32_t pixel) {
    return std::count(kLineColours.begin(), kLineColours.end(), pixel) > 0;
}

// Checks with EXPECT, because the ASSERT macros return without a value and cannot be used in a
// function that returns a picture. The saver belongs to the caller, who reads its trace
// afterwards.
Picture shot_of(Saver& saver, const std::string& settings) {
    run_saver(saver, settings, 2000, {}, "screen.png");
    Picture picture;
    EXPECT_EQ(saver.run.exit_code, 0) << saver.run.err;
    EXPECT_TRUE(read_picture(saver.windir.file("screen.png"), picture));
    return picture;
}

TEST(RunTrace, ClearScreenPaintsBlackUnderTheLines) {
    Saver saver;
    Picture screen = shot_of(saver, kColouredLines + "ClearScreen=1\n");
    ASSERT_EQ(screen.width, 640);
    ASSERT_EQ(screen.height, 480);
    std::map<uint32_t, int> seen;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            ++seen[screen.pixel(x, y)];
    for (const auto& [pixel, count] : seen)
        EXPECT_TRUE(pixel == kBlack || is_line_colour(pixel)) << std::hex << pixel;
    // Looking up a colour that was not seen adds it with a count of 0, so a missing line fails
    // here.
    for (uint32_t colour : kLineColours)
        EXPECT_GT(seen[colour], 0) << std::hex << colour;
    // The background is filled once in the whole run; the ticks do not paint it again.
    EXPECT_EQ(count_calls(saver.run, "FillRect("), 1);
}

TEST(RunTrace, WithoutClearScreenTheLinesMoveOverTheDesktopAndLeaveBlackTracks) {
    // Two separate runs: one gives the bare desktop as the reference, the other the same screen
    // with lines moving over it.
    Saver desktop_saver, saver;
    // Lines that are off draw nothing: the screen stays the desktop.
    Picture desktop = shot_of(desktop_saver, "Line1=0\nLine2=0\nLine3=0\nClearScreen=0\n");
    Picture screen = shot_of(saver, kColouredLines + "ClearScreen=0\n");
    ASSERT_EQ(screen.width, desktop.width);
    ASSERT_EQ(screen.height, desktop.height);
    EXPECT_EQ(count_calls(saver.run, "FillRect("), 0);

    int tracks = 0, kept = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            uint32_t was = desktop.pixel(x, y), now = screen.pixel(x, y);
            kept += now == was;
            // The eraser is a black pen, not a restorer of the background, so an erased copy
            // leaves black where the desktop was teal.
            tracks += was == kTeal && now == kBlack;
            if (now != was) {
                ASSERT_TRUE(now == kBlack || is_line_colour(now)) << x << ", " << y;
            }
        }
    EXPECT_GT(tracks, 0);
    // More than half of the 640 by 480 pixels, that is over 153600, must be untouched. A
    // background painted black would fail this.
    EXPECT_GT(kept, screen.width * screen.height / 2);
    // The top-left corner, far from these lines, shows the desktop's teal.
    EXPECT_EQ(screen.pixel(0, 0), kTeal);
    EXPECT_EQ(screen.pixel(5, 5), kTeal);
}

// A later background erase, where the password prompt is dragged away from:
// black with Clear Screen on, nothing painted with it off. The copies of the
// lines that lay there are gone; nothing draws them again.
TEST(RunTrace, ALaterEraseIsBlackWithClearScreenAndNothingWithout) {
    // The prompt, centred on the screen, stands at (166, 157), 309 by 167; its
    // caption dragged 100 pixels down uncovers its upper 100 rows. The drag
    // falls between two ticks, so no new copy is drawn before the last shot.
    const int left = 166, top = 157, right = 475, bottom = 257;
    for (int clear : {1, 0}) {
        SCOPED_TRACE(clear ? "Clear Screen on" : "Clear Screen off");
        TempWindowsDir windir;
        // The long trails of 40 leave many copies on the screen, so that some lie where the prompt
        // will stand. Protection is on because this test needs the prompt to drag.
        windir.write("control.ini", "[ScreenSaver]\nPassword=SECREQ\n[ScreenSaver.Quivera]\n"
                                    "PWProtected=1\nLine1=40\nLine2=40\nLine3=40\nClearScreen=" +
                                        std::to_string(clear) + "\n");
        // The press at y = 169 is 12 pixels below the prompt's top and so hits the caption; moving
        // to 269 makes the drag of 100. There is no wait between the last two pictures, which
        // keeps ticks out of the drag.
        RunResult run = run_script({"/s"},
                                   "wait 2000\nshot " + windir.file("lines.png") +
                                       "\nkey a\nwait 60\nshot " + windir.file("prompt.png") +
                                       "\nmove 320 169\npress\nmove 320 269\nrelease\nshot " +
                                       windir.file("dragged.png") + "\n",
                                   windir.path());
        EXPECT_EQ(run.exit_code, 3) << run.err; // still running when the script ran out
        auto drag = std::find_if(run.trace.begin(), run.trace.end(), [](auto& line) {
            return starts_with(line, "DefHookProc(") && line.find(", 161, ") != std::string::npos;
        });
        ASSERT_NE(drag, run.trace.end()); // WM_NCLBUTTONDOWN on the caption
        // A tick starts its drawing by getting the window's context. None after the press means
        // that no new line can have been drawn into the uncovered strip, so the pixel counts below
        // show the erase alone.
        ASSERT_EQ(std::count_if(drag, run.trace.end(),
                                [](auto& line) { return starts_with(line, "GetDC(2)"); }),
                  0);

        Picture lines, prompt, dragged;
        ASSERT_TRUE(read_picture(windir.file("lines.png"), lines));
        ASSERT_TRUE(read_picture(windir.file("prompt.png"), prompt));
        ASSERT_TRUE(read_picture(windir.file("dragged.png"), dragged));
        // Counted over the uncovered strip of 309 by 100, or 30900 pixels: copies before the
        // prompt, black after the drag, and pixels equal to the picture with the prompt.
        int copies = 0, black = 0, as_before = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                copies += lines.pixel(x, y) != kBlack;
                black += dragged.pixel(x, y) == kBlack;
                as_before += dragged.pixel(x, y) == prompt.pixel(x, y);
            }
        const int area = (right - left) * (bottom - top);
        if (clear) {
            // Shows that there was something to wipe out; on a strip that was black already, the
            // next check would prove nothing.
            EXPECT_GT(copies, 50); // copies of the lines lay there before the prompt
            EXPECT_EQ(black, area);
            EXPECT_EQ(count_calls(run, "FillRect("), 2); // at creation, and after the drag
        } else {
            // Compared with the prompt's picture and not with the lines, because nothing repaints
            // the strip and the prompt's own pixels stay behind.
            EXPECT_EQ(as_before, area); // the prompt's picture stays where it was
            EXPECT_EQ(count_calls(run, "FillRect("), 0);
        }
    }
}

TEST(RunTrace, OnePixelScreenDoesNotStopTheSaver) {
    // The host has no screen of 0 by 0; one pixel is the smallest client area.
    TempWindowsDir windir;
    windir.write("control.ini", "[ScreenSaver.Quivera]\nSound=1\n");
    RunOptions options;
    options.args = {"/s"};
    options.script = "wait 1000\nshot " + windir.file("screen.png") + "\nkey a\nwait 100\n";
    options.windir = windir.path();
    options.width = 1;
    options.height = 1;
    RunResult run = run_zorvane(options);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // Equal counts mean that each client area read was 1 by 1.
    EXPECT_EQ(count_calls(run, "GetClientRect(2, {0, 0, 1, 1})"),
              count_calls(run, "GetClientRect("));
    // 1000 ms at 25 ms a tick have room for 40, so this also shows that the timer kept running at
    // that size.
    EXPECT_GT(ticks_of(run).size(), 30u);
    EXPECT_GT(count_calls(run, "sndPlaySound(ptr, 7)"), 0);
    Picture screen;
    ASSERT_TRUE(read_picture(windir.file("screen.png"), screen));
    EXPECT_EQ(screen.width, 1);
}

} // namespace

namespace {

// A test that cannot say which calls to fail must not run as if none were
// to: the run ends with the reason before the program starts.
TEST(RunTrace, AMalformedFaultSettingEndsTheRunBeforeAnyWindow) {
    // Each setting with the reason expected for it. The last number, twenty nines, is too large
    // for 64 bits and must be refused like a missing one, not cut down to some other call.
    const std::pair<const char*, const char*> cases[] = {
        {"LoadString#x", "\"LoadString#x\" needs the number of the call after '#'"},
        {"#", "\"#\" names no call"},
        {"LoadString#99999999999999999999", "\"LoadString#99999999999999999999\" needs the number"},
    };
    // Tried with both arguments, so the setting is checked whichever way the program is started.
    for (const char* mode : {"/s", "/c"})
        for (const auto& [setting, says] : cases) {
            TempWindowsDir windir;
            RunOptions options;
            options.args = {mode};
            options.script = "wait 100\nkey Escape\nwait 100\n";
            options.windir = windir.path();
            options.env["WIN16_FAIL"] = setting;
            RunResult run = run_zorvane(options);
            // A code of its own, apart from 0 for a saver that closed and 3 for one still running
            // when the script ran out.
            EXPECT_EQ(run.exit_code, 2) << mode << " " << setting;
            EXPECT_NE(run.err.find(std::string("WIN16_FAIL=\"") + setting +
                                   "\" is not a list of calls to fail: " + says),
                      std::string::npos)
                << run.err;
            // The first trace line is read only when the check fails, and then there is one to
            // show.
            EXPECT_TRUE(run.trace.empty()) << run.trace.front();
        }
}

} // namespace
