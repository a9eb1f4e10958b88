// LoadIcon and DrawIcon: the program's icon and the system icons, drawn
// through a device context's origin and clip with their masks.
#include "gdi_canvas.h"

#include "core/faults.h"
#include "gdi/icons.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <set>

using gdi_test::Canvas;
using testing_support::program_instance;

namespace {

// Neither black nor yellow, so a pixel left alone can be told from one the program's icon painted.
constexpr uint32_t backdrop = 0x123456;

LPCSTR const system_ids[] = {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION,
                             IDI_ASTERISK};

// A repeated load has to give back the handle it gave before. The set shows the other half: two
// icons sharing a handle would make it smaller than six.
TEST(LoadIcon, GivesOneHandlePerIcon) {
    std::set<HICON> handles;
    for (LPCSTR id : system_ids) {
        HICON icon = LoadIcon(0, id);
        EXPECT_NE(icon, 0);
        EXPECT_EQ(LoadIcon(0, id), icon); // the same icon again
        handles.insert(icon);
    }
    HICON program = LoadIcon(program_instance(), MAKEINTRESOURCE(100));
    EXPECT_NE(program, 0);
    // A name of '#' and decimal digits stands for the same integer id as MAKEINTRESOURCE(100).
    EXPECT_EQ(LoadIcon(program_instance(), "#100"), program);
    handles.insert(program);
    // Five system icons and the program's one.
    EXPECT_EQ(handles.size(), 6u);
    EXPECT_EQ(LoadIcon(0, "#32513"), LoadIcon(0, IDI_HAND));
}

TEST(LoadIcon, FindsNothingForNamesThatAreNoIcon) {
    HINSTANCE program = program_instance();
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(1)), 0);
    // The system ids used here run from 32512 to 32516, so this is the first number past them.
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(32517)), 0);
    EXPECT_EQ(LoadIcon(0, "IDI_HAND"), 0);
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(100)), 0); // the program's, without its instance
    EXPECT_EQ(LoadIcon(program, MAKEINTRESOURCE(101)), 0);
    EXPECT_EQ(LoadIcon(program, MAKEINTRESOURCE(0)), 0);
    EXPECT_EQ(LoadIcon(program, "NOSUCHICON"), 0);
    EXPECT_EQ(LoadIcon(program, ""), 0);
    EXPECT_EQ(LoadIcon(program, IDI_HAND), 0); // system icons need instance 0
    EXPECT_EQ(LoadIcon(static_cast<HINSTANCE>(program + 77), MAKEINTRESOURCE(100)), 0);
    EXPECT_EQ(win16::gdi::icon_pixels(0), nullptr);
    EXPECT_EQ(win16::gdi::icon_pixels(0x7FFF), nullptr);
}

TEST(LoadIcon, FailsWhenAskedToAndIsTraced) {
    testing_support::TraceCapture trace;
    // "#2" picks out the second call: the first and third succeed, and the third still gets the
    // first one's handle, so a failure in between does not disturb the icon already loaded.
    win16::faults::set("LoadIcon#2");
    HICON first = LoadIcon(0, IDI_EXCLAMATION);
    EXPECT_NE(first, 0);
    EXPECT_EQ(LoadIcon(0, IDI_EXCLAMATION), 0);
    EXPECT_EQ(LoadIcon(0, IDI_EXCLAMATION), first);
    win16::faults::set("");
    // An ASSERT, because the lines are indexed next. The call that was made to fail is traced as
    // well, with result 0.
    ASSERT_EQ(trace.lines().size(), 3u);
    EXPECT_EQ(trace.lines()[0], "LoadIcon(0, 32515) = " + std::to_string(first));
    EXPECT_EQ(trace.lines()[1], "LoadIcon(0, 32515) = 0");
}

// What DrawIcon leaves at (x, y) of the canvas for the icon's pixel there.
uint32_t expected_at(const win16::resources::IconImage& image, int x, int y) {
    // Pixels are stored row after row, 32 to a row: (3, 2) is entry 2 * 32 + 3 = 67.
    uint32_t argb = image.argb[static_cast<size_t>(y * 32 + x)];
    // A non-zero top byte means opaque, and the colour replaces what was there. Otherwise the
    // colour is XORed onto the backdrop: 0 leaves 0x123456 as it was, while 0xFFFFFF would invert
    // it to 0xEDCBA9.
    if (argb >> 24)
        return argb & 0xFFFFFF;
    return backdrop ^ (argb & 0xFFFFFF);
}

TEST(DrawIcon, DrawsTheOpaquePixelsAndLeavesTheRest) {
    for (LPCSTR id : system_ids) {
        HICON icon = LoadIcon(0, id);
        const win16::resources::IconImage* image = win16::gdi::icon_pixels(icon);
        ASSERT_NE(image, nullptr);
        Canvas canvas(48, 48);
        canvas.surface().fill({0, 0, 48, 48}, backdrop);
        EXPECT_TRUE(DrawIcon(canvas.dc(), 5, 7, icon));
        int kept = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                // Drawn at (5, 7), the 32 by 32 icon covers x from 5 to 36 and y from 7 to 38. The
                // 48 by 48 canvas leaves a border on all four sides, where a stray pixel would
                // show.
                bool on = x >= 5 && x < 37 && y >= 7 && y < 39;
                uint32_t expected = on ? expected_at(*image, x - 5, y - 7) : backdrop;
                ASSERT_EQ(canvas.at(x, y), expected) << x << "," << y;
                // Counts the pixels inside the icon's square that should still show the backdrop.
                // At zero the icon would have no transparent part and the test would prove nothing
                // about masks.
                kept += on && expected == backdrop;
            }
        EXPECT_GT(kept, 0); // some of it is transparent
    }
}

TEST(DrawIcon, ProgramIconIsYellowLinesOnBlack) {
    HICON icon = LoadIcon(program_instance(), MAKEINTRESOURCE(100));
    Canvas canvas(32, 32);
    canvas.surface().fill({0, 0, 32, 32}, backdrop);
    ASSERT_TRUE(DrawIcon(canvas.dc(), 0, 0, icon));
    int yellow = 0, black = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint32_t p = canvas.at(x, y);
            yellow += p == 0xFFFF00;
            black += p == 0;
        }
    // The two counts add up to all 1024 pixels, so no backdrop shows through and there is no third
    // colour.
    EXPECT_EQ(yellow + black, 32 * 32);
    EXPECT_GT(yellow, 100);
    EXPECT_GT(black, yellow);
}

TEST(DrawIcon, FollowsTheOriginAndClip) {
    HICON icon = LoadIcon(program_instance(), MAKEINTRESOURCE(100));
    const win16::resources::IconImage& image = *win16::gdi::icon_pixels(icon);
    // Logical (0, 0) at (10, 4); only x < 30 may be drawn on.
    Canvas canvas(64, 48, {10, 4}, win16::Region({0, 0, 30, 48}));
    canvas.surface().fill({0, 0, 64, 48}, backdrop);
    ASSERT_TRUE(DrawIcon(canvas.dc(), 2, 3, icon));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // The origin and the drawing position add up: 10 + 2 = 12 and 4 + 3 = 7. The clip is
            // in canvas coordinates and is not moved by the origin, so of the icon's columns at x
            // = 12 to 43 just the first 18, up to x = 29, appear.
            int ix = x - 12, iy = y - 7;
            bool on = ix >= 0 && ix < 32 && iy >= 0 && iy < 32 && x < 30;
            ASSERT_EQ(canvas.at(x, y), on ? expected_at(image, ix, iy) : backdrop) << x << "," << y;
        }
}

TEST(DrawIcon, RefusesWhatIsNoIconOrNoContext) {
    Canvas canvas(40, 40);
    canvas.surface().fill({0, 0, 40, 40}, backdrop);
    HICON icon = LoadIcon(0, IDI_HAND);
    EXPECT_FALSE(DrawIcon(canvas.dc(), 0, 0, 0));
    // The sum is an int, hence the cast back to a handle.
    EXPECT_FALSE(DrawIcon(canvas.dc(), 0, 0, static_cast<HICON>(icon + 0x400))); // stale
    EXPECT_FALSE(DrawIcon(0, 0, 0, icon));
    // A refused call must also leave the canvas untouched, not merely return FALSE.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(canvas.at(x, y), backdrop);
}

} // namespace
