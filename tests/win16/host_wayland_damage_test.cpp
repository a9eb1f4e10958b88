// What the Wayland host tells the compositor changed: every pixel that a
// line sets lies in the boxes along it, which stay thin beside the box of
// the whole line, and the list of a frame stays short however much changes.
#include "gdi/line.h"
#include "gdi/surface.h"
#include "host/wayland/damage_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using win16::Point;
using win16::Rect;
using win16::Surface;
using win16::wayland::bounding_box;
using win16::wayland::DamageList;

namespace {

constexpr uint32_t ink = 0xFFFFFF;

bool inside(const Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The pixels that drawing the line set and that no rectangle of the
// damage holds, as "(x, y)" texts.
std::vector<std::string> untold_pixels(Surface& surface, const std::vector<Rect>& clip, Point from,
                                       Point to) {
    surface.fill(surface.bounds(), 0);
    win16::gdi::draw_line(surface, clip, from, to, ink);
    DamageList damage;
    damage.add_line(clip, from, to);
    std::vector<std::string> untold;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            if (surface.pixel(x, y) != ink)
                continue;
            bool told = false;
            for (const Rect& r : damage.rects())
                told = told || inside(r, x, y);
            if (!told)
                untold.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ")");
        }
    return untold;
}

int64_t area(const Rect& r) {
    return int64_t{r.width()} * r.height();
}

struct LineCase {
    const char* name;
    Point from, to;
    std::vector<Rect> clip;
};

TEST(WaylandDamage, EveryPixelOfALineIsInItsBoxes) {
    Surface surface(640, 480);
    const std::vector<Rect> whole{surface.bounds()};
    const std::vector<LineCase> cases = {
        {"shallow", {3, 7}, {630, 101}, whole},
        {"steep", {600, 2}, {571, 477}, whole},
        {"diagonal up", {10, 470}, {469, 11}, whole},
        {"drawn backwards", {631, 300}, {2, 13}, whole},
        {"horizontal", {0, 240}, {640, 240}, whole},
        {"vertical", {319, 479}, {319, 0}, whole},
        {"a tie at every step", {0, 0}, {400, 200}, whole},
        {"one step", {5, 5}, {6, 6}, whole},
        {"thin already", {100, 100}, {540, 163}, whole},
        {"just wider than a piece", {100, 100}, {165, 35}, whole},
        {"through two clip rectangles", {0, 0}, {639, 479}, {{0, 0, 200, 480}, {400, 0, 640, 480}}},
        {"under a dialog",
         {0, 479},
         {639, 0},
         {{0, 0, 640, 150}, {0, 150, 100, 330}, {540, 150, 640, 330}, {0, 330, 640, 480}}},
        {"clip beside it", {0, 0}, {639, 10}, {{0, 300, 640, 480}}},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(untold_pixels(surface, c.clip, c.from, c.to), std::vector<std::string>{})
            << c.name;

    // Random lines over the whole screen, as the saver draws them.
    std::mt19937 random(21);
    std::uniform_int_distribution<int> x(0, 639), y(0, 479);
    for (int i = 0; i < 200; ++i) {
        Point from{x(random), y(random)}, to{x(random), y(random)};
        ASSERT_EQ(untold_pixels(surface, whole, from, to), std::vector<std::string>{})
            << "from (" << from.x << ", " << from.y << ") to (" << to.x << ", " << to.y << ")";
    }
}

TEST(WaylandDamage, ALongLineIsToldAsThinBoxes) {
    // Corner to corner at 1920x1080: the compositor redraws about a quarter
    // of the line's bounding box, not all of it.
    const Rect screen{0, 0, 1920, 1080};
    for (Point to : {Point{1919, 1079}, Point{1919, 540}, Point{960, 1079}}) {
        DamageList damage;
        damage.add_line({&screen, 1}, {0, 0}, to);
        ASSERT_FALSE(damage.empty());
        EXPECT_LE(damage.rects().size(), 4u);
        int64_t told = 0;
        for (const Rect& r : damage.rects())
            told += area(r);
        EXPECT_LT(told * 3, area(bounding_box(damage.rects())))
            << "to (" << to.x << ", " << to.y << ")";
    }
    // A line that is thin already is one box, one request.
    DamageList damage;
    damage.add_line({&screen, 1}, {0, 500}, {1919, 560});
    EXPECT_EQ(damage.rects().size(), 1u);
}

TEST(WaylandDamage, AFullListGrowsTheRectangleThatGrowsLeast) {
    DamageList damage;
    for (int i = 0; i < static_cast<int>(DamageList::most); ++i)
        damage.add({i * 50, 0, i * 50 + 10, 10});
    ASSERT_EQ(damage.rects().size(), DamageList::most);
    std::vector<Rect> before(damage.rects().begin(), damage.rects().end());

    // Beside the seventh rectangle: only that one grows, to hold it.
    damage.add({6 * 50 + 12, 2, 6 * 50 + 20, 8});
    ASSERT_EQ(damage.rects().size(), DamageList::most);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(damage.rects()[i], (i == 6 ? Rect{300, 0, 320, 10} : before[i])) << i;

    // What a rectangle holds already changes nothing; an empty one neither.
    damage.add({302, 1, 318, 9});
    damage.add({5, 5, 5, 9});
    EXPECT_EQ(damage.rects()[6], (Rect{300, 0, 320, 10}));

    damage.clear();
    EXPECT_TRUE(damage.empty());
}

TEST(WaylandDamage, ManyChangesStayTold) {
    // Frames the compositor does not ask for pile up: the list keeps its
    // length and still holds every change.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> at(0, 1800), size(1, 120);
    DamageList damage;
    std::vector<Rect> added;
    for (int i = 0; i < 2000; ++i) {
        int left = at(random), top = at(random) / 2;
        Rect r{left, top, left + size(random), top + size(random)};
        damage.add(r);
        added.push_back(r);
    }
    EXPECT_EQ(damage.rects().size(), DamageList::most);
    for (const Rect& r : added) {
        bool held = false;
        for (const Rect& d : damage.rects())
            held = held || (d.left <= r.left && d.top <= r.top && d.right >= r.right &&
                            d.bottom >= r.bottom);
        ASSERT_TRUE(held) << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom;
    }
}

} // namespace
