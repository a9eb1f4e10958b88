// Where a running saver's views lie in the outputs' own pixels: the
// compositor's layout multiplied where the outputs share a scale, side by
// side where they do not.
#include "host/wayland/device_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using win16::Rect;
using win16::wayland::device_layout;
using win16::wayland::LogicalOutput;

namespace {

// One layout to convert: each output's rectangle in the compositor's coordinates with its scale,
// and the rectangle expected for it in pixels. areas[i] belongs to outputs[i], also where the
// outputs are not listed from left to right.
struct LayoutCase {
    const char* name;
    std::vector<LogicalOutput> outputs;
    std::vector<Rect> areas;
};

// Joins the rectangles into one text, so that a single comparison covers their number, order and
// edges, and a failure prints readably.
std::string text(const std::vector<Rect>& rects) {
    std::string s;
    for (const Rect& r : rects)
        s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
             std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
    return s;
}

TEST(WaylandDeviceLayout, PlacesEachOutputInItsOwnPixels) {
    // At scale 3, {200, 0, 840, 360} becomes {600, 0, 2520, 1080}. With mixed scales, the output
    // at x 1024 is listed first but placed second: 512 units at scale 2 are 1024 pixels, put after
    // the 1024 of its left neighbour.
    const std::vector<LayoutCase> cases = {
        {"none", {}, {}},
        {"one at scale 1", {{{0, 0, 1024, 768}, 1}}, {{0, 0, 1024, 768}}},
        {"one at scale 2, away from the origin", {{{100, 50, 612, 434}, 2}}, {{0, 0, 1024, 768}}},
        {"two at scale 2 side by side",
         {{{0, 0, 960, 540}, 2}, {{960, 0, 1920, 540}, 2}},
         {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}}},
        {"two at scale 3, one below and left",
         {{{200, 0, 840, 360}, 3}, {{0, 360, 640, 720}, 3}},
         {{600, 0, 2520, 1080}, {0, 1080, 1920, 2160}}},
        {"mixed scales: side by side from the left",
         {{{1024, 0, 1536, 384}, 2}, {{0, 0, 1024, 768}, 1}},
         {{1024, 0, 2048, 768}, {0, 0, 1024, 768}}},
        {"mixed scales, one above the other: still side by side",
         {{{0, 0, 960, 540}, 2}, {{0, 540, 1920, 1620}, 1}},
         {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}}},
    };
    for (const LayoutCase& c : cases)
        EXPECT_EQ(text(device_layout(c.outputs)), text(c.areas)) << c.name;
}

} // namespace
