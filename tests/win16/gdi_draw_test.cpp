// Areas, raster operations, pixels and the clipping of a device context.
#include "gdi_canvas.h"

#include <gtest/gtest.h>

#include <string>

using gdi_test::Canvas;
using gdi_test::ScopedPen;
using win16::Point;
using win16::Rect;
using win16::Region;

namespace {

// Paints on small in-memory surfaces through a device context and compares the result pixel by
// pixel, either with a picture of '#' and '.' or with a value computed for each position. Every
// test builds its own surface, so no drawing carries over from one to the next. Colours come in
// two byte orders: the surface holds 0xRRGGBB, while the GDI calls take and return COLORREF with
// red in the low byte. Brushes made by a test are deselected before deletion, because an object in
// use cannot be deleted; the stock brushes fetched here need no deletion.
HBRUSH stock_brush(int id) {
    return static_cast<HBRUSH>(GetStockObject(static_cast<INT>(id)));
}

TEST(GdiAreas, FillRectLeavesTheRightAndBottomEdgesOut) {
    Canvas canvas(6, 4);
    RECT r{1, 1, 4, 3};
    EXPECT_NE(FillRect(canvas.dc(), &r, stock_brush(WHITE_BRUSH)), 0);
    EXPECT_EQ(canvas.picture(), "......\n.###..\n.###..\n......\n");

    // Equal left and right edges enclose no column, so nothing may be drawn even though the
    // rectangle is four rows high.
    RECT empty{3, 0, 3, 4};
    RECT inverted{4, 3, 1, 1};
    FillRect(canvas.dc(), &empty, stock_brush(WHITE_BRUSH));
    FillRect(canvas.dc(), &inverted, stock_brush(WHITE_BRUSH));
    // NULL_BRUSH is a valid brush that paints nothing. The six white pixels (3 columns by 2 rows)
    // must survive it, whereas a zero handle is no brush and makes the call return 0.
    FillRect(canvas.dc(), &r, stock_brush(NULL_BRUSH));
    EXPECT_EQ(canvas.lit().size(), 6u);
    EXPECT_EQ(FillRect(canvas.dc(), &r, 0), 0);
}

TEST(GdiAreas, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    Canvas canvas(7, 6);
    HDC dc = canvas.dc();
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    // The displaced brush is kept so that it can go back before green is deleted.
    HGDIOBJ old_brush = SelectObject(dc, green);
    {
        ScopedPen red(dc, RGB(255, 0, 0));
        EXPECT_TRUE(Rectangle(dc, 5, 4, 1, 0)); // corners in any order
    }
    // Surface order, 0xRRGGBB: the pen's RGB(255, 0, 0) is 0x0000FF as a COLORREF but 0xFF0000
    // here.
    const uint32_t R = 0xFF0000, G = 0x00FF00;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x) {
            // The corners (5, 4) and (1, 0) are sorted to 1..5 by 0..4, with the right and bottom
            // edges left out. The outline therefore lies on columns 1 and 4 and rows 0 and 3, and
            // green fills only columns 2 to 3 of rows 1 to 2.
            bool inside = x >= 1 && x < 5 && y >= 0 && y < 4;
            bool edge = inside && (x == 1 || x == 4 || y == 0 || y == 3);
            EXPECT_EQ(canvas.at(x, y), edge ? R : inside ? G : 0u) << x << "," << y;
        }

    // Without an outline the fill is a pixel smaller to the right and bottom.
    Canvas bare(7, 6);
    SelectObject(bare.dc(), GetStockObject(WHITE_BRUSH));
    SelectObject(bare.dc(), GetStockObject(NULL_PEN));
    // Only columns 1 to 3 and rows 1 to 2 are filled; with a pen the same corners would cover
    // columns 1 to 4 and rows 1 to 3.
    Rectangle(bare.dc(), 1, 1, 5, 4);
    EXPECT_EQ(bare.picture(), ".......\n.###...\n.###...\n.......\n.......\n.......\n");

    SelectObject(dc, old_brush);
    DeleteObject(green);
}

TEST(GdiAreas, FrameRectDrawsInsideTheRectangle) {
    Canvas canvas(6, 5);
    // The frame is one pixel wide and stays inside the excluded edges: its right side is column 4
    // and its bottom side row 3.
    RECT r{0, 0, 5, 4};
    FrameRect(canvas.dc(), &r, stock_brush(WHITE_BRUSH));
    EXPECT_EQ(canvas.picture(), "#####.\n#...#.\n#...#.\n#####.\n......\n");
}

TEST(GdiAreas, InversionsUndoThemselves) {
    Canvas canvas(9, 7);
    HDC dc = canvas.dc();
    RECT all{0, 0, 9, 7};
    HBRUSH grey = CreateSolidBrush(RGB(10, 20, 30));
    // A background that is neither black nor white shows that inversion works on each colour byte:
    // 0x0A141E becomes 0xF5EBE1.
    FillRect(dc, &all, grey);
    RECT r{1, 1, 8, 6};

    InvertRect(dc, &r);
    EXPECT_EQ(canvas.at(1, 1), 0x0A141Eu ^ 0xFFFFFFu);
    // (8, 6) is the excluded lower-right corner, so it keeps the background colour.
    EXPECT_EQ(canvas.at(8, 6), 0x0A141Eu);
    InvertRect(dc, &r);

    DrawFocusRect(dc, &r);
    // The background is not black, so Canvas::picture would show '#' everywhere. This picture
    // marks the pixels that differ from the background instead.
    std::string dotted;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 9; ++x)
            dotted += canvas.at(x, y) == 0x0A141Eu ? '.' : '#';
        dotted += '\n';
    }
    // Every other pixel of the frame, by the parity of x + y.
    EXPECT_EQ(dotted, ".........\n"
                      ".#.#.#.#.\n"
                      ".........\n"
                      ".#.....#.\n"
                      ".........\n"
                      ".#.#.#.#.\n"
                      ".........\n");
    // The same rectangle drawn again must hit the same pixels, or dots would stay behind. That
    // works because the pattern depends on position alone.
    DrawFocusRect(dc, &r);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(canvas.at(x, y), 0x0A141Eu) << x << "," << y;
    DeleteObject(grey);
}

// Colours are in surface order. The after value is what GRAY_BRUSH, 0x808080, gives on the before
// value: PATINVERT turns 0x123456 into 0x92B4D6.
struct PatBltCase {
    DWORD rop;
    uint32_t before;
    uint32_t after;
};

TEST(GdiAreas, PatBltRasterOperations) {
    const PatBltCase cases[] = {
        {PATCOPY, 0x123456, 0x808080},   {PATINVERT, 0x123456, 0x123456 ^ 0x808080},
        {DSTINVERT, 0x123456, 0xEDCBA9}, {BLACKNESS, 0x123456, 0x000000},
        {WHITENESS, 0x123456, 0xFFFFFF},
    };
    for (const PatBltCase& c : cases) {
        Canvas canvas(5, 5);
        // Filling the surface directly sets the starting colour without relying on the GDI calls
        // under test.
        canvas.surface().fill({0, 0, 5, 5}, c.before);
        SelectObject(canvas.dc(), GetStockObject(GRAY_BRUSH));
        // A negative width and height count from the other corner.
        EXPECT_TRUE(PatBlt(canvas.dc(), 4, 4, -3, -2, c.rop));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                // From (4, 4), a width of -3 covers columns 1 to 3 and a height of -2 covers rows
                // 2 to 3; column 4 and row 4 stay out.
                bool inside = x >= 1 && x < 4 && y >= 2 && y < 4;
                EXPECT_EQ(canvas.at(x, y), inside ? c.after : c.before)
                    << std::hex << c.rop << " at " << x << "," << y;
            }
    }
    Canvas canvas(2, 2);
    EXPECT_FALSE(PatBlt(canvas.dc(), 0, 0, 1, 1, 0x00CC0020)); // SRCCOPY needs a source
}

TEST(GdiPixels, SetAndGetInsideTheClipOnly) {
    Region clip({0, 0, 4, 4});
    // Punches a one-pixel hole at (1, 1), a point on the surface but outside the clip.
    clip.subtract(Rect{1, 1, 2, 2});
    Canvas canvas(4, 4, {0, 0}, clip);
    HDC dc = canvas.dc();
    EXPECT_EQ(SetPixel(dc, 2, 3, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(canvas.at(2, 3), 0x010203u);
    EXPECT_EQ(GetPixel(dc, 2, 3), RGB(1, 2, 3));
    // A clipped pixel is reported through CLR_INVALID and left untouched, so the return value
    // tells whether anything was drawn.
    EXPECT_EQ(SetPixel(dc, 1, 1, RGB(1, 2, 3)), static_cast<COLORREF>(CLR_INVALID));
    EXPECT_EQ(canvas.at(1, 1), 0u);
    EXPECT_EQ(GetPixel(dc, 1, 1), static_cast<COLORREF>(CLR_INVALID));
    EXPECT_EQ(GetPixel(dc, 4, 0), static_cast<COLORREF>(CLR_INVALID));
    // The ends of the 16-bit range must not wrap round to a point inside the clip.
    EXPECT_EQ(GetPixel(dc, -32768, 32767), static_cast<COLORREF>(CLR_INVALID));
}

TEST(GdiContext, DrawsAtTheOriginWithinTheTargetsClip) {
    // A window at (3, 2) whose lower-right corner is covered.
    Region visible({3, 2, 9, 7});
    // Leaves rows 2 to 4 six pixels wide and rows 5 to 6 three wide. The subtracted rectangle may
    // reach beyond the region.
    visible.subtract(Rect{6, 5, 20, 20});
    Canvas canvas(10, 8, {3, 2}, visible);
    // Far larger than the window, so the clip alone decides the shape of the result.
    RECT all{-100, -100, 100, 100};
    FillRect(canvas.dc(), &all, stock_brush(WHITE_BRUSH));
    EXPECT_EQ(canvas.picture(), "..........\n"
                                "..........\n"
                                "...######.\n"
                                "...######.\n"
                                "...######.\n"
                                "...###....\n"
                                "...###....\n"
                                "..........\n");
}

TEST(GdiContext, IntersectClipRectNarrowsAndFollowsARetarget) {
    Canvas canvas(10, 6);
    HDC dc = canvas.dc();
    // The rectangle is in the context's own coordinates, which equal the surface's while the
    // origin is (0, 0).
    EXPECT_EQ(IntersectClipRect(dc, 1, 1, 5, 4), SIMPLEREGION);
    RECT all{0, 0, 10, 6};
    FillRect(canvas.dc(), &all, stock_brush(WHITE_BRUSH));
    EXPECT_EQ(canvas.ink_box(), (Rect{1, 1, 5, 4}));

    // The window moved right by 4 and lost its left column: the own clip moves with it.
    canvas.surface().fill({0, 0, 10, 6}, 0);
    EXPECT_TRUE(win16::gdi::retarget_dc(dc, {&canvas.device(), {4, 0}, Region({6, 0, 10, 6})}));
    FillRect(canvas.dc(), &all, stock_brush(WHITE_BRUSH));
    // With the origin at x = 4 the own clip 1..5 becomes 5..9 on the surface, and the visible part
    // 6..10 cuts it to 6..9. Rows 1 to 3 are unchanged.
    EXPECT_EQ(canvas.ink_box(), (Rect{6, 1, 9, 4}));

    // Clips accumulate: this rectangle does not meet the earlier 1..5 by 1..4, so nothing is left
    // to draw in.
    EXPECT_EQ(IntersectClipRect(dc, 20, 20, 30, 30), NULLREGION);
    canvas.surface().fill({0, 0, 10, 6}, 0);
    FillRect(canvas.dc(), &all, stock_brush(WHITE_BRUSH));
    EXPECT_TRUE(canvas.lit().empty());
    EXPECT_EQ(IntersectClipRect(0, 0, 0, 1, 1), ERROR);
}

TEST(GdiContext, TargetsThatAreNotThereAndStaleContexts) {
    EXPECT_EQ(win16::gdi::create_dc({nullptr, {0, 0}, Region({0, 0, 1, 1})}), 0);

    // Built without Canvas because the test deletes the context itself and goes on using the dead
    // handle.
    win16::Surface surface(4, 4);
    win16::gdi::SurfaceDevice device(surface, [](win16::Surface&) {});
    // A clip that reaches past the surface draws only on the surface.
    HDC dc = win16::gdi::create_dc({&device, {-2, -2}, Region({-50, -50, 50, 50})});
    ASSERT_NE(dc, 0);
    RECT all{-30000, -30000, 30000, 30000};
    FillRect(dc, &all, stock_brush(WHITE_BRUSH));
    // The origin (-2, -2) puts the context's point (5, 5) on the last pixel of the surface.
    EXPECT_EQ(surface.pixel(3, 3), 0xFFFFFFu);
    // The refused retarget leaves the context alive, as the successful delete after it shows.
    EXPECT_FALSE(win16::gdi::retarget_dc(dc, {nullptr, {0, 0}, Region()}));
    EXPECT_TRUE(win16::gdi::delete_dc(dc));
    EXPECT_FALSE(win16::gdi::delete_dc(dc));
    // A deleted handle is refused by every call below, even when the device passed along is valid.
    EXPECT_FALSE(win16::gdi::retarget_dc(dc, {&device, {0, 0}, Region()}));
    EXPECT_FALSE(LineTo(dc, 1, 1));
    EXPECT_EQ(FillRect(dc, &all, stock_brush(WHITE_BRUSH)), 0);
}

} // namespace
