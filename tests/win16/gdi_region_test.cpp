// Regions, the dirty record and the surface.
#include "gdi/region.h"
#include "gdi/surface.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

using win16::DirtyTracker;
using win16::Point;
using win16::Rect;
using win16::Region;
using win16::Surface;

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Rectangles are half-open, so right and bottom are not visited. The second value of insert() is
// false for a pixel already in the set, which makes this helper also a check that no two
// rectangles of a region overlap.
Pixels pixels_of(const Region& region) {
    Pixels set;
    for (const Rect& r : region.rects())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                EXPECT_TRUE(set.insert({x, y}).second) << "overlap at " << x << "," << y;
    return set;
}

// Goes through the Region constructor, so a rectangle with equal left and right gives an empty set
// instead of needing a case of its own.
Pixels pixels_of(const Rect& r) {
    return pixels_of(Region(r));
}

struct RegionCase {
    const char* name;
    // A plain function pointer: the lambdas in the table capture nothing and therefore convert to
    // it. Each call builds a fresh region.
    Region (*build)();
    // Compared as a vector, so the order counts too: top to bottom, then left to right within a
    // band.
    std::vector<Rect> rects; // the canonical form
};

// The expected lists show the canonical form: rows with the same spans share one band, and
// touching pieces join. In "overlapping union" rows 0 to 1 hold x 0..3, rows 2 to 3 hold both
// squares as x 0..5, and rows 4 to 5 hold x 2..5, hence three rectangles.
const RegionCase region_cases[] = {
    {"empty rect",
     [] {
         return Region(Rect{5, 5, 5, 9});
     },
     {}},
    {"union of touching rects merges",
     [] {
         Region r(Rect{0, 0, 4, 4});
         r.add(Rect{4, 0, 8, 4});
         return r;
     },
     {{0, 0, 8, 4}}},
    {"union of stacked rects merges",
     [] {
         Region r(Rect{0, 0, 4, 2});
         r.add(Rect{0, 2, 4, 6});
         return r;
     },
     {{0, 0, 4, 6}}},
    {"overlapping union",
     [] {
         Region r(Rect{0, 0, 4, 4});
         r.add(Rect{2, 2, 6, 6});
         return r;
     },
     {{0, 0, 4, 2}, {0, 2, 6, 4}, {2, 4, 6, 6}}},
    {"hole",
     [] {
         Region r(Rect{0, 0, 10, 10});
         // Cuts the square into four: the full-width band above, the pieces left and right of the
         // hole in rows 4 to 6, and the full-width band below.
         r.subtract(Rect{3, 4, 6, 7});
         return r;
     },
     {{0, 0, 10, 4}, {0, 4, 3, 7}, {6, 4, 10, 7}, {0, 7, 10, 10}}},
    {"subtract everything",
     [] {
         Region r(Rect{0, 0, 10, 10});
         r.subtract(Rect{-5, -5, 20, 20});
         return r;
     },
     {}},
    {"intersect with rect",
     [] {
         Region r(Rect{0, 0, 10, 10});
         r.subtract(Rect{3, 0, 6, 10});
         // The subtraction has left two columns, x 0..2 and x 6..9. Clipping to x 2..7 and y 2..4
         // keeps one pixel column of the first and two of the second.
         r.intersect(Rect{2, 2, 8, 5});
         return r;
     },
     {{2, 2, 3, 5}, {6, 2, 8, 5}}},
    {"intersect with region",
     [] {
         Region a(Rect{0, 0, 6, 6});
         Region b(Rect{4, 4, 10, 10});
         b.add(Rect{-2, -2, 1, 1});
         a.intersect(b);
         return a;
     },
     {{0, 0, 1, 1}, {4, 4, 6, 6}}},
    {"offset",
     [] {
         Region r(Rect{0, 0, 2, 2});
         r.add(Rect{4, 0, 6, 2});
         r.offset(-10, 3);
         return r;
     },
     {{-10, 3, -8, 5}, {-6, 3, -4, 5}}},
    {"refilling the hole restores the rect",
     [] {
         Region r(Rect{0, 0, 10, 10});
         r.subtract(Rect{3, 4, 6, 7});
         // The three bands become equal again and must collapse into one rectangle, otherwise the
         // same area would have two forms.
         r.add(Rect{3, 4, 6, 7});
         return r;
     },
     {{0, 0, 10, 10}}},
};

TEST(GdiRegion, OperationsGiveTheCanonicalRectangles) {
    for (const RegionCase& c : region_cases)
        EXPECT_EQ(c.build().rects(), c.rects) << c.name;
}

// Runs each operation twice, once on the Region and once on a plain set of pixels, and compares
// the two after every step.
TEST(GdiRegion, AgreesWithPixelSetsOnRandomOperations) {
    // A fixed seed, so that a failing round and step can be run again.
    std::mt19937 random(7);
    // Both ends are included. The small range makes rectangles overlap, touch and coincide often,
    // and equal coordinates give empty rectangles.
    std::uniform_int_distribution<int> coordinate(-4, 20);
    std::uniform_int_distribution<int> operation(0, 2);
    for (int round = 0; round < 200; ++round) {
        Region region;
        Pixels expected;
        for (int step = 0; step < 8; ++step) {
            int x1 = coordinate(random), x2 = coordinate(random);
            int y1 = coordinate(random), y2 = coordinate(random);
            // Sorts each pair so that left <= right and top <= bottom.
            Rect r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
            Pixels rp = pixels_of(r);
            Pixels next;
            switch (operation(random)) {
            case 0:
                region.add(r);
                next = expected;
                next.insert(rp.begin(), rp.end());
                break;
            case 1:
                region.subtract(r);
                for (auto p : expected)
                    if (!rp.count(p))
                        next.insert(p);
                break;
            default:
                region.intersect(r);
                for (auto p : expected)
                    if (rp.count(p))
                        next.insert(p);
                break;
            }
            // next is declared anew in each step, so its moved-from state is never read.
            expected = std::move(next);
            // Stops at the first mismatch, because the following steps would start from a region
            // that is already wrong.
            ASSERT_EQ(pixels_of(region), expected) << "round " << round << " step " << step;
        }
        // The same pixels built another way compare equal.
        Region rebuilt;
        // The set is ordered by x and then y, so the region grows column by column from 1x1
        // rectangles, an order unlike that of the steps above.
        for (auto [x, y] : expected)
            rebuilt.add(Rect{x, y, x + 1, y + 1});
        // Compares the regions themselves and not their pixels, so it holds only if the form does
        // not depend on how the area was built.
        EXPECT_EQ(rebuilt, region);
    }
}

TEST(GdiRegion, BoundsAndContains) {
    Region r(Rect{2, 3, 5, 6});
    r.add(Rect{10, 0, 12, 4});
    // The smallest box round both rectangles: left 2 and bottom 6 come from the first, top 0 and
    // right 12 from the second.
    EXPECT_EQ(r.bounds(), (Rect{2, 0, 12, 6}));
    EXPECT_TRUE(r.contains({2, 3}));
    EXPECT_FALSE(r.contains({5, 3}));  // right edge is outside
    EXPECT_FALSE(r.contains({11, 4})); // bottom edge is outside
    EXPECT_EQ(Region().bounds(), Rect{});
}

struct DirtyCase {
    const char* name;
    std::vector<Rect> marks; // a 1x1 rect marks one pixel
    // The tiles in the order take() returns them, already merged and cut at the screen edge.
    std::vector<Rect> taken;
};

// Marks at x 1, 33 and 70 hit tiles 0, 1 and 2 of a row, which join to 0..96. Rows join downwards
// only when their runs are the same: with tile 0 above and tiles 0 and 1 below, two rectangles
// remain.
TEST(GdiDirtyTracker, MarksAndMergesTiles) {
    // A 100 x 70 screen: tiles of 32, the last column and row partial.
    const DirtyCase cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {{40, 5, 41, 6}}, {{32, 0, 64, 32}}},
        {"a run in a row", {{1, 1, 2, 2}, {33, 2, 34, 3}, {70, 3, 71, 4}}, {{0, 0, 96, 32}}},
        {"the last tile is clipped", {{99, 0, 100, 1}}, {{96, 0, 100, 32}}},
        {"two runs", {{1, 1, 2, 2}, {70, 3, 71, 4}}, {{0, 0, 32, 32}, {64, 0, 96, 32}}},
        {"a column grows down",
         {{35, 1, 36, 2}, {35, 40, 36, 41}, {40, 69, 41, 70}},
         {{32, 0, 64, 70}}},
        {"rows that differ stay apart",
         {{1, 1, 2, 2}, {1, 40, 2, 41}, {40, 40, 41, 41}},
         {{0, 0, 32, 32}, {0, 32, 64, 64}}},
        {"a gap row ends a rectangle",
         {{1, 1, 2, 2}, {1, 65, 2, 66}},
         {{0, 0, 32, 32}, {0, 64, 32, 70}}},
        {"a rect clipped to the screen", {{-50, 60, 500, 500}}, {{0, 32, 100, 70}}},
        {"a rect off the screen", {{100, 0, 120, 10}}, {}},
    };
    for (const DirtyCase& c : cases) {
        DirtyTracker tracker(100, 70);
        for (const Rect& r : c.marks) {
            // Sends single pixels to the point overload and larger rectangles to the other, so
            // both ways of marking are covered.
            if (r.width() == 1 && r.height() == 1)
                tracker.mark(r.left, r.top);
            else
                tracker.mark(r);
        }
        // any() has to be asked before take(), which empties the record; the second pair of checks
        // relies on that.
        EXPECT_EQ(tracker.any(), !c.taken.empty()) << c.name;
        EXPECT_EQ(tracker.take(), c.taken) << c.name;
        EXPECT_FALSE(tracker.any()) << c.name;
        EXPECT_TRUE(tracker.take().empty()) << c.name;
    }
}

TEST(GdiSurface, FillIsClippedAndMarked) {
    Surface s(40, 40);
    s.fill({-5, 30, 10, 50}, 0x123456);
    EXPECT_EQ(s.pixel(0, 30), 0x123456u);
    EXPECT_EQ(s.pixel(9, 39), 0x123456u);
    EXPECT_EQ(s.pixel(10, 39), 0u);
    EXPECT_EQ(s.pixel(0, 29), 0u);
    // The clipped fill covers x 0..9 and y 30..39. It touches tile rows 0 and 1, and the second
    // ends at the surface height 40 instead of 64.
    EXPECT_EQ(s.dirty().take(), (std::vector<Rect>{{0, 0, 32, 40}}));
}

TEST(GdiSurface, BlitClipsBothEndsAndHandlesOverlap) {
    std::vector<uint32_t> pixels(8 * 4, 0);
    // With a pitch of 8 the pixel at (x, y) holds y * 8 + x + 1, so every value is different and
    // none is 0, the value of an untouched pixel.
    for (int i = 0; i < 8 * 4; ++i)
        pixels[static_cast<size_t>(i)] = static_cast<uint32_t>(i + 1);
    Surface from(pixels.data(), 6, 4, 8); // pitch wider than the width

    Surface to(5, 5);
    // Clipping the source at the top moves the target down as well, from y 2 to y 3. Source x 4
    // would land at -1 and is dropped, so only source x 5 arrives, at x 0: the values 6 and 14.
    to.blit(from, {4, -1, 9, 2}, {-1, 2}); // source clipped to x 4..5, y 0..1
    EXPECT_EQ(to.pixel(0, 3), from.pixel(5, 0));
    EXPECT_EQ(to.pixel(0, 4), from.pixel(5, 1));
    EXPECT_EQ(to.pixel(1, 3), 0u);
    EXPECT_EQ(to.pixel(0, 2), 0u);
    EXPECT_TRUE(to.dirty().any());

    // Within one surface, moving down and right by one.
    Surface same(pixels.data(), 6, 4, 8);
    // The expected values have to be saved first, since the blit overwrites part of its own
    // source.
    uint32_t before[4][6];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            before[y][x] = same.pixel(x, y);
    // Copying from the top left would read pixels already written: (0, 0) goes to (1, 1), and (2,
    // 2) would then get 1 instead of the 10 that stood at (1, 1).
    same.blit(same, {0, 0, 5, 3}, {1, 1});
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 6; ++x)
            EXPECT_EQ(same.pixel(x, y), before[y - 1][x - 1]) << x << "," << y;
    EXPECT_EQ(same.pixel(0, 0), before[0][0]);
}

} // namespace
