// LineTo, pixel by pixel.
#include "gdi_canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

using gdi_test::Canvas;
using gdi_test::PixelSet;
using gdi_test::ScopedPen;
using win16::Point;
using win16::Rect;
using win16::Region;

namespace {

// The textbook Bresenham walk with a decision variable, over the whole
// segment, stepping the minor axis on a tie: every pixel from `from` to `to`
// except `to`, walked from the segment's lower end along its major axis.
std::vector<Point> reference_line(Point from, Point to) {
    std::vector<Point> pixels;
    long dx = long{to.x} - from.x;
    long dy = long{to.y} - from.y;
    // An exact diagonal, where both lengths are equal, counts as x-major.
    bool x_major = std::labs(dx) >= std::labs(dy);
    Point a = from;
    Point b = to;
    // Walking always goes up the major axis, so a segment gives the same pixels whichever end it
    // is drawn from. (4, 2) to (0, 0) is walked from (0, 0).
    if ((x_major && dx < 0) || (!x_major && dy < 0))
        std::swap(a, b);
    long major_length = x_major ? std::labs(dx) : std::labs(dy);
    long minor_length = x_major ? std::labs(dy) : std::labs(dx);
    // Taken after the swap, since exchanging the ends also reverses the minor direction.
    int minor_step = (x_major ? b.y - a.y : b.x - a.x) < 0 ? -1 : 1;
    // For (0, 0) to (4, 2) the lengths are 4 and 2, so the decision starts at 0, a tie. It then
    // runs -4, 0, -4 over the next pixels, and the walk visits (0, 0), (1, 1), (2, 1), (3, 2).
    long decision = 2 * minor_length - major_length;
    Point p = a;
    // Both ends are visited, because after a swap the point to leave out comes first rather than
    // last.
    for (long t = 0; t <= major_length; ++t) {
        // Compares with the caller's end point, not with b. A zero-length line has only that point
        // and so yields nothing.
        if (p != to)
            pixels.push_back(p);
        // Zero is the tie, and it steps the minor axis; with a strict comparison (0, 0) to (4, 2)
        // would pass through (1, 0) instead of (1, 1).
        if (decision >= 0) {
            (x_major ? p.y : p.x) += minor_step;
            decision -= 2 * major_length;
        }
        decision += 2 * minor_length;
        (x_major ? p.x : p.y) += 1;
    }
    return pixels;
}

// LineTo starts at the current position, so MoveTo has to come first. Coordinates are narrowed to
// INT and must fit in 16 bits.
void line(HDC dc, Point from, Point to) {
    MoveTo(dc, static_cast<INT>(from.x), static_cast<INT>(from.y));
    LineTo(dc, static_cast<INT>(to.x), static_cast<INT>(to.y));
}

// The reference pixels that land, through the origin, inside the clip.
PixelSet expected_pixels(Point from, Point to, Point origin, const Region& clip) {
    PixelSet set;
    // Clipping happens only after the complete walk, one pixel at a time. The decision variable is
    // thus never restarted at a clip edge, which is what makes this a fair measure for a line that
    // is clipped before drawing.
    for (Point p : reference_line(from, to)) {
        Point s{p.x + origin.x, p.y + origin.y};
        if (clip.contains(s))
            set.insert({s.x, s.y});
    }
    return set;
}

// The picture has the form of Canvas::picture for a canvas of 6 by 4: four rows of six characters,
// each ended by a newline.
struct PatternCase {
    Point from;
    Point to;
    const char* picture;
};

TEST(GdiLine, DrawsTheExpectedPixelsWithoutTheEndPoint) {
    const PatternCase cases[] = {
        {{0, 0}, {5, 0}, "#####.\n......\n......\n......\n"}, // horizontal
        {{5, 1}, {0, 1}, "......\n.#####\n......\n......\n"}, // horizontal, leftwards
        {{2, 0}, {2, 3}, "..#...\n..#...\n..#...\n......\n"}, // vertical
        {{0, 0}, {3, 3}, "#.....\n.#....\n..#...\n......\n"}, // diagonal
        {{0, 0}, {4, 2}, "#.....\n.##...\n...#..\n......\n"}, // shallow, a tie at x = 1
        {{4, 2}, {0, 0}, "......\n.##...\n...##.\n......\n"}, // the same, drawn backwards
        {{0, 3}, {4, 1}, "......\n...#..\n.##...\n#.....\n"}, // rising
        {{1, 0}, {2, 4}, ".#....\n.#....\n..#...\n..#...\n"}, // steep
        {{0, 0}, {5, 1}, "###...\n...##.\n......\n......\n"}, // shallow
        {{3, 3}, {3, 3}, "......\n......\n......\n......\n"}, // zero length
    };
    for (const PatternCase& c : cases) {
        Canvas canvas(6, 4);
        // Declared after the canvas and so destroyed before it, which lets the pen be deselected
        // while the context still exists.
        ScopedPen pen(canvas.dc(), RGB(255, 255, 255));
        line(canvas.dc(), c.from, c.to);
        EXPECT_EQ(canvas.picture(), c.picture)
            << "(" << c.from.x << ", " << c.from.y << ") -> (" << c.to.x << ", " << c.to.y << ")";
    }
}

TEST(GdiLine, IsTheSameSegmentInBothDirectionsAndErasesWithoutTrace) {
    // A fixed seed repeats the same lines on each run, so a reported failure can be reproduced.
    std::mt19937 random(1991);
    // Reaches 20 pixels or so beyond the 40 by 40 surface on every side, which mixes lines that
    // are inside, crossing and wholly outside.
    std::uniform_int_distribution<int> coordinate(-20, 60);
    for (int i = 0; i < 500; ++i) {
        Point a{coordinate(random), coordinate(random)};
        Point b{coordinate(random), coordinate(random)};
        Canvas forward(40, 40);
        Canvas backward(40, 40);
        {
            ScopedPen pen(forward.dc(), RGB(255, 0, 0));
            line(forward.dc(), a, b);
        }
        {
            ScopedPen pen(backward.dc(), RGB(255, 0, 0));
            line(backward.dc(), b, a);
        }
        // The same pixels, but for the end points, which each direction
        // leaves out in turn.
        PixelSet f = forward.lit();
        PixelSet r = backward.lit();
        // Forward holds a but not b, backward holds b but not a. Removing each start leaves the
        // shared interior; an end off the surface is not in the set, and erasing it does nothing.
        f.erase({a.x, a.y});
        r.erase({b.x, b.y});
        EXPECT_EQ(f, r) << a.x << "," << a.y << " " << b.x << "," << b.y;

        // Redraws in the same direction, so the start pixel a is covered as well and black leaves
        // nothing lit.
        ScopedPen black(forward.dc(), RGB(0, 0, 0));
        line(forward.dc(), a, b);
        EXPECT_TRUE(forward.lit().empty()) << a.x << "," << a.y << " " << b.x << "," << b.y;
    }
}

// The end points are in the context's coordinates; the origin is added to reach the surface.
struct ClipCase {
    Point from;
    Point to;
    Point origin;
};

// Far-away end points: the clipped line has exactly the pixels that the
// whole line walked step by step has on the screen.
TEST(GdiLine, ClipsFarAwayLinesToThePixelsOfTheWholeLine) {
    const ClipCase cases[] = {
        {{-30000, -30000}, {32767, 20000}, {32, 6124}},
        {{32767, 20000}, {-30000, -30000}, {32, 6124}},
        {{-32768, 10}, {32767, 30}, {0, 0}},
        {{5, -32768}, {40, 32767}, {0, 0}},
        {{-32768, -32768}, {32767, 32767}, {0, 0}},
        {{-32768, 32767}, {32767, -32768}, {20, 0}},
        {{30, 20}, {32767, -32768}, {0, 0}},
        {{-32768, 25}, {30, 20}, {0, 0}},
        {{10, -32768}, {10, 32767}, {0, 0}},
        {{-32768, 7}, {32767, 7}, {0, 0}},
        {{-1000, -1000}, {-10, -3}, {0, 0}}, // entirely off the screen
    };
    // In the first case the line passes near (0, -6101), which the origin (32, 6124) moves to
    // about (32, 23), in the middle of the screen. Both ends lie tens of thousands of pixels away.
    for (const ClipCase& c : cases) {
        Region clip({0, 0, 64, 48});
        Canvas canvas(64, 48, c.origin, clip);
        ScopedPen pen(canvas.dc(), RGB(255, 255, 255));
        line(canvas.dc(), c.from, c.to);
        EXPECT_EQ(canvas.lit(), expected_pixels(c.from, c.to, c.origin, clip))
            << "(" << c.from.x << ", " << c.from.y << ") -> (" << c.to.x << ", " << c.to.y << ")";
    }
}

// Lines that cross the clip edges anywhere, many with slopes of 1/2 and 1/3
// whose entry points fall on exact ties.
TEST(GdiLine, ClipsRandomLinesToThePixelsOfTheWholeLine) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> coordinate(-90, 150);
    std::uniform_int_distribution<int> multiple(-40, 40);
    Region clip({0, 0, 64, 48});
    // The hole lets one line leave the clip and enter it again, so a segment may have several
    // visible pieces.
    clip.subtract(Rect{20, 10, 30, 40});
    for (int i = 0; i < 3000; ++i) {
        Point from{coordinate(random), coordinate(random)};
        Point to;
        // Takes turns between a free line, a slope of 1/2 and a steep line that falls or rises
        // three rows per column.
        switch (i % 3) {
        case 0: to = {coordinate(random), coordinate(random)}; break;
        case 1: {
            // With dx = 2k and dy = k, every odd step along x lies exactly halfway between two
            // rows. A line entering the clip there must round as the whole line does. k = 0 gives
            // a zero-length line.
            int k = multiple(random);
            to = {from.x + 2 * k, from.y + k};
            break;
        }
        default: {
            int k = multiple(random);
            // Here y is the major axis and the two coordinates change in opposite directions,
            // which covers a negative minor step.
            to = {from.x + k, from.y - 3 * k};
            break;
        }
        }
        Canvas canvas(64, 48, {0, 0}, clip);
        ScopedPen pen(canvas.dc(), RGB(255, 255, 255));
        line(canvas.dc(), from, to);
        // Stops at the first mismatch, so one error does not report thousands of lines.
        ASSERT_EQ(canvas.lit(), expected_pixels(from, to, {0, 0}, clip))
            << "(" << from.x << ", " << from.y << ") -> (" << to.x << ", " << to.y << ")";
    }
}

TEST(GdiLine, ClipsToARegionWithAHole) {
    Region clip({0, 0, 48, 48});
    clip.subtract(Rect{12, 16, 36, 30});
    // The test means something only if the clip consists of several rectangles, so that a line has
    // to be drawn piece by piece.
    ASSERT_GT(clip.rects().size(), 1u);
    const std::pair<Point, Point> lines[] = {
        {{-5, -3}, {60, 50}}, {{0, 24}, {47, 20}},         {{24, -100}, {25, 100}},
        {{47, 0}, {0, 47}},   {{-30000, 23}, {30000, 23}}, {{13, 17}, {30, 29}},
    };
    // The last line, (13, 17) to (30, 29), lies wholly in the hole and must draw nothing; the
    // others run through visible parts too.
    for (auto [from, to] : lines) {
        Canvas canvas(48, 48, {0, 0}, clip);
        ScopedPen pen(canvas.dc(), RGB(255, 255, 255));
        line(canvas.dc(), from, to);
        EXPECT_EQ(canvas.lit(), expected_pixels(from, to, {0, 0}, clip))
            << "(" << from.x << ", " << from.y << ") -> (" << to.x << ", " << to.y << ")";
    }
}

// Exactly the tiles that hold a set pixel, no fewer and no more.
TEST(GdiLine, MarksTheTilesItDrawsIn) {
    constexpr int tile = win16::DirtyTracker::tile_size;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(-40, 200);
    for (int i = 0; i < 300; ++i) {
        Point from{coordinate(random), coordinate(random)};
        Point to{coordinate(random), coordinate(random)};
        Canvas canvas(150, 120);
        // Discards what was marked before the line, so the later take reports the line alone.
        canvas.surface().dirty().take();
        // The colour must not be black, since lit() finds drawn pixels by their being non-zero.
        ScopedPen pen(canvas.dc(), RGB(1, 2, 3));
        line(canvas.dc(), from, to);
        PixelSet lit_tiles;
        for (auto [x, y] : canvas.lit())
            lit_tiles.insert({x / tile, y / tile});
        PixelSet dirty_tiles;
        // One rectangle may span several tiles, so it is split by stepping a tile at a time from
        // its upper-left corner. This finds each tile as long as that corner lies on a tile
        // boundary.
        for (const Rect& r : canvas.surface().dirty().take())
            for (int y = r.top; y < r.bottom; y += tile)
                for (int x = r.left; x < r.right; x += tile)
                    dirty_tiles.insert({x / tile, y / tile});
        ASSERT_EQ(dirty_tiles, lit_tiles)
            << "(" << from.x << ", " << from.y << ") -> (" << to.x << ", " << to.y << ")";
    }
}

TEST(GdiLine, MovesTheCurrentPositionAndHonoursTheNullPen) {
    Canvas canvas(10, 4);
    ScopedPen pen(canvas.dc(), RGB(255, 255, 255));
    MoveTo(canvas.dc(), 0, 1);
    EXPECT_TRUE(LineTo(canvas.dc(), 3, 1));
    EXPECT_TRUE(LineTo(canvas.dc(), 6, 1)); // continues from (3, 1)
    // The first line draws columns 0 to 2 and the second 3 to 5. Column 3, left out as an end
    // point, is filled as the next start, so joined lines have neither a gap nor a doubled pixel.
    EXPECT_EQ(canvas.picture(), "..........\n######....\n..........\n..........\n");

    HGDIOBJ previous = SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    // With NULL_PEN the call still succeeds but leaves no pixel, so the count at the end stays at
    // six.
    EXPECT_TRUE(LineTo(canvas.dc(), 6, 3));
    EXPECT_EQ(LOWORD(MoveTo(canvas.dc(), 0, 0)), 6);
    SelectObject(canvas.dc(), previous);
    EXPECT_EQ(canvas.lit().size(), 6u);
}

} // namespace
