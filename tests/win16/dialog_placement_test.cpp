// Where dialogs land on a screen of one monitor and of several.
#include "dialog/placement.h"

#include <gtest/gtest.h>

namespace {

using win16::Rect;

TEST(DialogPlacement, DialogsLandInTheDialogArea) {
    const Rect one{0, 0, 1024, 768};
    const Rect two{0, 0, 2560, 1024};      // two monitors side by side
    const Rect left{0, 0, 1280, 1024};     // the one with the pointer
    const Rect right{1280, 0, 2560, 1024}; // ... or this one
    const Rect below{0, 1024, 1920, 2104}; // a second row
    const Rect tall{0, 0, 1920, 2104};
    struct Case {
        Rect r, area, screen, placed;
    };
    const Case cases[] = {
        // One monitor: where the program puts it, or onto the screen.
        {{100, 100, 400, 300}, one, one, {100, 100, 400, 300}},
        {{900, 700, 1200, 900}, one, one, {724, 568, 1024, 768}},
        {{-50, -20, 250, 180}, one, one, {0, 0, 300, 200}},
        // Centred on the whole screen: centred on the pointer's monitor.
        {{1130, 412, 1430, 612}, two, two, {1130, 412, 1430, 612}},
        {{1130, 412, 1430, 612}, left, two, {490, 412, 790, 612}},
        {{1130, 412, 1430, 612}, right, two, {1770, 412, 2070, 612}},
        {{810, 952, 1110, 1152}, below, tall, {810, 1464, 1110, 1664}},
        // Already inside the area: left alone.
        {{10, 10, 310, 210}, left, two, {10, 10, 310, 210}},
        // Larger than the area: its top-left shows.
        {{1000, 0, 2400, 1100}, left, two, {0, 0, 1400, 1100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win16::dialog::place_in_area(c.r, c.area, c.screen), c.placed)
            << c.r.left << "," << c.r.top << " in " << c.area.left << "," << c.area.top;
}

} // namespace
