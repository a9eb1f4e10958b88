// A new user's way through setup and then the saver it set up, on the
// headless host.
#include "support/e2e_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::click;
using testing_support::count_calls;
using testing_support::key;
using testing_support::password_point;
using testing_support::pause;
using testing_support::Picture;
using testing_support::Point;
using testing_support::RunResult;
using testing_support::setup_point;
using testing_support::shoot;
using testing_support::shot;
using testing_support::starts_with;
using testing_support::TempWindowsDir;
using testing_support::type;

// The segments drawn with each pen, from the trace's SelectObject, MoveTo
// and LineTo calls: pen handle -> "x0 y0 x1 y1" in drawing order.
std::map<std::string, std::vector<std::string>> segments_by_pen(const RunResult& r) {
    std::map<std::string, std::vector<std::string>> drawn;
    std::string pen, from;
    int x = 0, y = 0;
    for (const std::string& l : r.trace) {
        if (starts_with(l, "SelectObject("))
            pen = l.substr(l.find(", ") + 2, l.find(')') - l.find(", ") - 2);
        else if (std::sscanf(l.c_str(), "MoveTo(%*d, %d, %d)", &x, &y) == 2)
            from = std::to_string(x) + " " + std::to_string(y);
        else if (std::sscanf(l.c_str(), "LineTo(%*d, %d, %d)", &x, &y) == 2)
            drawn[pen].push_back(from + " " + std::to_string(x) + " " + std::to_string(y));
    }
    return drawn;
}

std::string pen_of(const RunResult& r, const std::string& colour) {
    std::string prefix = "CreatePen(0, 1, " + colour + ") = ";
    for (const std::string& l : r.trace)
        if (starts_with(l, prefix))
            return l.substr(prefix.size());
    return "?";
}

TEST(SetupJourney, WhatSetupChoosesIsWhatTheSaverShows) {
    TempWindowsDir dir;

    // Setup, mostly with the mouse: one line of five copies in bright red,
    // sound on, and a password.
    const Point count1 = setup_point(41, 32), colour1_arrow = setup_point(143, 31);
    const Point sound = setup_point(165, 70), protect = setup_point(12, 101);
    const Point set_password = setup_point(117, 100), setup_ok = setup_point(187, 16);
    const Point password_ok = password_point(24, 66);
    // The dropped list shows its last four rows, 15 pixels each, from y 115:
    // Bright Red is the first.
    const Point bright_red = {setup_point(100, 0).x, 115 + 7};
    std::string setup = "wait 200\n" + click(count1) + key("Home") + key("Shift+End") + type("5") +
                        click(colour1_arrow) + pause + click(bright_red) + pause + key("Tab") +
                        type("0") + key("Tab") + key("Tab") + type("0") + click(sound) +
                        click(protect) + click(set_password) + pause + type("secret") + key("Tab") +
                        type("secret") + click(password_ok) + pause + click(setup_ok);
    RunResult r = testing_support::run_zorvane(
        {.args = {"/c"}, .script = setup, .windir = dir.path(), .env = {}});
    ASSERT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(dir.read("control.ini"), "[ScreenSaver]\n"
                                       "Password=SECREQ\n"
                                       "\n"
                                       "[ScreenSaver.Quivera]\n"
                                       "Line1=5\n"
                                       "Line2=0\n"
                                       "Line3=0\n"
                                       "Colour1=255 0 0\n"
                                       "Colour2=255 255 255\n"
                                       "Colour3=255 255 255\n"
                                       "Sound=1\n"
                                       "ClearScreen=0\n"
                                       "PWProtected=1\n");

    // The saver: the desktop as it starts, the lines after three seconds, then
    // a move of the mouse (the first only sets where it stands), the password
    // prompt, the password and Enter.
    std::string saver = shoot(dir, "desktop.png") + "wait 3000\n" + shoot(dir, "lines.png") +
                        "move 300 300\nwait 50\nmove 320 320\nwait 200\n" +
                        shoot(dir, "prompt.png") + type("secret") + key("Return");
    r = testing_support::run_zorvane(
        {.args = {"/s"}, .script = saver, .windir = dir.path(), .env = {}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(count_calls(r, "DialogBox(1, 2001, ", ", DLGGETPASSWORD) = 1"), 1);
    // The prompt stands in the middle of the screen, its caption active.
    EXPECT_EQ(shot(dir, "prompt.png").pixel(200, 166), 0x000080u);

    // Only the red line was drawn over the desktop, and the black pen that
    // erases its old copies.
    Picture desktop = shot(dir, "desktop.png"), lines = shot(dir, "lines.png");
    int red = 0, other = 0;
    for (int y = 0; y < lines.height; ++y)
        for (int x = 0; x < lines.width; ++x) {
            uint32_t now = lines.pixel(x, y);
            if (now == desktop.pixel(x, y))
                continue;
            if (now == 0xFF0000)
                ++red;
            else if (now != 0x000000)
                ++other;
        }
    EXPECT_GT(red, 100);
    EXPECT_EQ(other, 0);

    // Five copies: each segment the red pen draws is erased five ticks later.
    std::map<std::string, std::vector<std::string>> drawn = segments_by_pen(r);
    const std::vector<std::string>& draws = drawn[pen_of(r, "255")];
    std::vector<std::string> erases = drawn[pen_of(r, "0")];
    erases.erase(std::remove(erases.begin(), erases.end(), "0 0 0 0"), erases.end());
    ASSERT_GT(draws.size(), 100u);
    ASSERT_GT(erases.size(), 90u);
    EXPECT_EQ(std::vector<std::string>(draws.begin(), draws.begin() + 90),
              std::vector<std::string>(erases.begin(), erases.begin() + 90));
    EXPECT_EQ(erases.size(), draws.size() - 5);
    EXPECT_EQ(drawn.size(), 2u); // the white pens of lines 2 and 3 never draw

    // The walls sound.
    EXPECT_GT(count_calls(r, "sndPlaySound(ptr, 7) = ", ""), 0);
}

} // namespace
