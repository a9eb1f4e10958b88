// The SCROLLBAR control: arrows, page areas and the thumb through the mouse
// (with the repeat on the virtual clock), the keys, the scroll calls, and
// its look.
#include "combo_scroll_harness.h"

#include "gdi/fonts.h"

namespace combo_scroll_test {
namespace {

constexpr WORD spin_id = 1007;

// The setup dialog's spin bar: 9 x 17 dialog units in the dialog font.
struct SpinBar {
    Harness& h;
    HWND bar;
    int width;
    int height;

    explicit SpinBar(Harness& harness, DWORD style = 0) : h(harness) {
        win16::gdi::FontMetrics m = win16::gdi::font_metrics(h.dialog_font());
        width = (9 * m.average_width + 2) / 4;
        height = (17 * m.height + 4) / 8;
        bar = h.create("SCROLLBAR", SBS_VERT | style, 60, 40, width, height, spin_id);
    }
    int up_y() const { return height / 4; }
    int down_y() const { return height * 3 / 4; }
};

TEST(ScrollBar, SpinArrowClicksSendLineCodesThenEndScrollWithTheBarsHandle) {
    Harness h;
    SpinBar spin(h);
    ASSERT_NE(spin.bar, 0);
    struct Row {
        int y;
        std::vector<Note> notes;
    };
    const Row rows[] = {
        {1, {vscroll(SB_LINEUP, spin.bar), vscroll(SB_ENDSCROLL, spin.bar)}},
        {spin.up_y(), {vscroll(SB_LINEUP, spin.bar), vscroll(SB_ENDSCROLL, spin.bar)}},
        {spin.down_y(), {vscroll(SB_LINEDOWN, spin.bar), vscroll(SB_ENDSCROLL, spin.bar)}},
        {spin.height - 2, {vscroll(SB_LINEDOWN, spin.bar), vscroll(SB_ENDSCROLL, spin.bar)}},
    };
    for (const Row& row : rows) {
        h.click(spin.bar, spin.width / 2, row.y);
        EXPECT_EQ(h.take_notes(), row.notes) << "y " << row.y;
    }
    // No range: no thumb, so nothing moves by itself.
    EXPECT_EQ(GetScrollPos(spin.bar, SB_CTL), 0);
    // Without WS_TABSTOP a click leaves the focus where it was.
    EXPECT_NE(GetFocus(), spin.bar);
    EXPECT_EQ(GetCapture(), 0);
}

TEST(ScrollBar, AClickTakesTheFocusOnlyWithTabStop) {
    Harness h;
    SpinBar spin(h, WS_TABSTOP);
    h.click(spin.bar, spin.width / 2, spin.up_y());
    EXPECT_EQ(GetFocus(), spin.bar);
}

TEST(ScrollBar, AHeldArrowRepeatsAfter400MsThenEvery50Ms) {
    Harness h;
    SpinBar spin(h);
    h.press(spin.bar, spin.width / 2, spin.up_y());
    h.run_until(1000);
    h.release(spin.bar, spin.width / 2, spin.up_y());
    std::vector<Note> notes = h.take_notes();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back(), vscroll(SB_ENDSCROLL, spin.bar));
    EXPECT_EQ(notes.back().time, 1000u);
    notes.pop_back();
    std::vector<uint64_t> times;
    for (const Note& n : notes) {
        EXPECT_EQ(n, vscroll(SB_LINEUP, spin.bar));
        times.push_back(n.time);
    }
    std::vector<uint64_t> want{0};
    for (uint64_t t = 400; t < 1000; t += 50)
        want.push_back(t);
    EXPECT_EQ(times, want); // the press and 12 repeats
}

TEST(ScrollBar, MovingOffTheHeldArrowPausesTheRepeatAndTheLook) {
    Harness h;
    SpinBar spin(h);
    int x = spin.width / 2;
    // The face's top-left corner is lit when up and shaded when pushed.
    EXPECT_EQ(h.at(spin.bar, 1, 1), white);
    h.press(spin.bar, x, spin.up_y());
    EXPECT_EQ(h.at(spin.bar, 1, 1), shadow);
    h.run_until(200);
    h.move(spin.bar, x, spin.down_y());
    EXPECT_EQ(h.at(spin.bar, 1, 1), white);
    h.run_until(600);
    h.move(spin.bar, x, spin.up_y());
    EXPECT_EQ(h.at(spin.bar, 1, 1), shadow);
    h.run_until(800);
    h.release(spin.bar, x, spin.up_y());
    EXPECT_EQ(h.at(spin.bar, 1, 1), white);
    std::vector<uint64_t> times;
    for (const Note& n : h.take_notes())
        times.push_back(n.wParam == SB_LINEUP ? n.time : 100000 + n.time);
    EXPECT_EQ(times, (std::vector<uint64_t>{0, 600, 650, 700, 750, 100800}));
}

// A tall bar with a range: page areas and the thumb.
struct RangeBar {
    static constexpr int width = 17, height = 200;
    Harness& h;
    HWND bar;

    explicit RangeBar(Harness& harness) : h(harness) {
        bar = h.create("SCROLLBAR", SBS_VERT, 200, 40, width, height, 1);
        SetScrollRange(bar, SB_CTL, 0, 100, TRUE);
        SetScrollPos(bar, SB_CTL, 50, TRUE);
        h.pump();
    }
    // The thumb's rows on the screen: the grey face between black lines,
    // found down the bar's middle column.
    std::pair<int, int> thumb_rows() {
        int first = -1, last = -1;
        for (int y = 17; y < height - 17; ++y)
            if (h.at(bar, width / 2, y) == black) {
                if (first < 0)
                    first = y;
                last = y;
            }
        return {first, last};
    }
};

TEST(ScrollBar, PageAreasAndTheThumbOfABarWithARange) {
    Harness h;
    RangeBar r(h);
    auto [top, bottom] = r.thumb_rows();
    // Position 50 of 0..100 puts the thumb in the middle of its travel.
    int travel_top = 16, travel_bottom = RangeBar::height - 16;
    EXPECT_NEAR(top - travel_top, travel_bottom - bottom - 1, 1);

    h.click(r.bar, 8, top - 10);
    EXPECT_EQ(h.take_notes(),
              (std::vector<Note>{vscroll(SB_PAGEUP, r.bar), vscroll(SB_ENDSCROLL, r.bar)}));
    h.click(r.bar, 8, bottom + 10);
    EXPECT_EQ(h.take_notes(),
              (std::vector<Note>{vscroll(SB_PAGEDOWN, r.bar), vscroll(SB_ENDSCROLL, r.bar)}));

    // Dragging the thumb to the end of its travel and back to the middle.
    int grip = (top + bottom) / 2;
    h.press(r.bar, 8, grip);
    h.move(r.bar, 8, grip + 200);
    h.move(r.bar, 8, grip);
    h.release(r.bar, 8, grip);
    EXPECT_EQ(
        h.take_notes(),
        (std::vector<Note>{vscroll(SB_THUMBTRACK, r.bar, 100), vscroll(SB_THUMBTRACK, r.bar, 50),
                           vscroll(SB_THUMBPOSITION, r.bar, 50), vscroll(SB_ENDSCROLL, r.bar)}));
    // The bar does not move its own position: that is the parent's to do.
    EXPECT_EQ(GetScrollPos(r.bar, SB_CTL), 50);
}

TEST(ScrollBar, AHeldPageAreaStopsWhenTheThumbReachesTheCursor) {
    Harness h;
    RangeBar r(h);
    Harness::on_vscroll() = [&](WPARAM code, LPARAM) {
        if (code == SB_PAGEDOWN)
            SetScrollPos(r.bar, SB_CTL, GetScrollPos(r.bar, SB_CTL) + 10, TRUE);
    };
    auto [top, bottom] = r.thumb_rows();
    int target = bottom + 30;
    h.press(r.bar, 8, target);
    h.run_until(2000);
    h.release(r.bar, 8, target);
    std::vector<Note> notes = h.take_notes();
    ASSERT_GE(notes.size(), 3u);
    EXPECT_EQ(notes.back(), vscroll(SB_ENDSCROLL, r.bar));
    // It stopped long before the end: the thumb now lies under the cursor.
    EXPECT_LT(notes[notes.size() - 2].time, 1000u);
    auto [now_top, now_bottom] = r.thumb_rows();
    EXPECT_LE(now_top, target);
    EXPECT_GE(now_bottom + 10, target);
    EXPECT_LT(GetScrollPos(r.bar, SB_CTL), 100);
}

TEST(ScrollBar, ScrollCallsKeepThePositionWithinTheRange) {
    Harness h;
    HWND bar = h.create("SCROLLBAR", SBS_VERT, 10, 10, 17, 100, 1);
    INT min = -1, max = -1;
    GetScrollRange(bar, SB_CTL, &min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);
    SetScrollRange(bar, SB_CTL, 10, 20, FALSE);
    GetScrollRange(bar, SB_CTL, &min, &max);
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, 20);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 15, FALSE), 10);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 99, FALSE), 15);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 20);
    SetScrollRange(bar, SB_CTL, 0, 5, FALSE);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5);
    // Only controls have bars.
    EXPECT_EQ(SetScrollPos(bar, SB_VERT, 3, FALSE), 0);
    EXPECT_EQ(GetScrollPos(h.parent(), SB_CTL), 0);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5);
    // Horizontal bars are not made.
    EXPECT_EQ(h.create("SCROLLBAR", SBS_HORZ, 10, 10, 100, 17, 2), 0);
}

TEST(ScrollBar, MessageTable) {
    Harness h;
    HWND bar = h.create("SCROLLBAR", SBS_VERT | WS_TABSTOP, 10, 10, 17, 100, 1);
    struct Row {
        UINT message;
        WPARAM wParam;
        LRESULT result;
        std::vector<Note> notes;
    };
    const Row rows[] = {
        {WM_GETDLGCODE, 0, DLGC_WANTARROWS, {}},
        {WM_KEYDOWN, VK_UP, 0, {vscroll(SB_LINEUP, bar)}},
        {WM_KEYUP, VK_UP, 0, {vscroll(SB_ENDSCROLL, bar)}},
        {WM_KEYDOWN, VK_DOWN, 0, {vscroll(SB_LINEDOWN, bar)}},
        {WM_KEYDOWN, VK_PRIOR, 0, {vscroll(SB_PAGEUP, bar)}},
        {WM_KEYDOWN, VK_NEXT, 0, {vscroll(SB_PAGEDOWN, bar)}},
        {WM_KEYDOWN, VK_HOME, 0, {vscroll(SB_TOP, bar)}},
        {WM_KEYDOWN, VK_END, 0, {vscroll(SB_BOTTOM, bar)}},
        {WM_KEYUP, VK_END, 0, {vscroll(SB_ENDSCROLL, bar)}},
        {WM_KEYDOWN, 'A', 0, {}},
        {WM_KEYUP, 'A', 0, {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(SendMessage(bar, row.message, row.wParam, 0), row.result)
            << row.message << " " << row.wParam;
        EXPECT_EQ(h.take_notes(), row.notes) << row.message << " " << row.wParam;
    }
}

TEST(ScrollBar, TheTrackIsPaintedWithTheParentsBrush) {
    Harness h;
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    Harness::parent_brush() = yellow;
    HWND bar = h.create("SCROLLBAR", SBS_VERT, 10, 10, 17, 100, 1);
    win16::Rect r = h.screen_rect(bar);
    win16::Rect track{r.left + 1, r.top + 17, r.right - 1, r.bottom - 17};
    EXPECT_EQ(h.count(track, 0xFFFF00), track.width() * track.height());
    EXPECT_EQ(Harness::colour_types(), std::vector<WORD>{CTLCOLOR_SCROLLBAR});
    DestroyWindow(bar);
    Harness::parent_brush() = 0;
    DeleteObject(yellow);
}

TEST(ScrollBar, LooksLikeWindows31) {
    Harness h;
    SpinBar spin(h);
    HWND bar = h.create("SCROLLBAR", SBS_VERT, 120, 20, 17, 120, 2);
    SetScrollRange(bar, SB_CTL, 0, 10, TRUE);
    SetScrollPos(bar, SB_CTL, 3, TRUE);
    // An edit-sized field beside the spin bar, as in the setup dialog.
    HDC dc = GetDC(h.parent());
    win16::gdi::FontMetrics m = win16::gdi::font_metrics(h.dialog_font());
    int edit_w = (21 * m.average_width + 2) / 4, edit_h = (12 * m.height + 4) / 8;
    RECT edit{static_cast<INT>(58 - edit_w), 43, 58, static_cast<INT>(43 + edit_h)};
    FrameRect(dc, &edit, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(dc, h.dialog_font());
    TextOut(dc, edit.left + 3, edit.top + 3, "15", 2);
    ReleaseDC(h.parent(), dc);
    h.pump();
    h.shot("scrollbar_spin");

    // The spin bar is two grey boxes in black lines, each with a black arrow.
    win16::Rect r = h.screen_rect(spin.bar);
    int middle = (spin.height - 1) / 2;
    EXPECT_EQ(h.at(spin.bar, 0, 0), black);
    EXPECT_EQ(h.at(spin.bar, spin.width / 2, middle), black);
    EXPECT_EQ(h.at(spin.bar, spin.width - 1, spin.height - 1), black);
    win16::Rect up{r.left + 1, r.top + 1, r.right - 1, r.top + middle};
    win16::Rect down{r.left + 1, r.top + middle + 1, r.right - 1, r.bottom - 1};
    EXPECT_GT(h.count(up, face), up.width() * up.height() / 2);
    EXPECT_GT(h.count(down, face), down.width() * down.height() / 2);
    EXPECT_GE(h.count(up, black), 10);
    EXPECT_GE(h.count(down, black), 10);
    EXPECT_EQ(h.count(up, black), h.count(down, black));
    // The ranged bar has its track and a thumb.
    win16::Rect track{h.screen_rect(bar).left + 1, h.screen_rect(bar).top + 17,
                      h.screen_rect(bar).right - 1, h.screen_rect(bar).bottom - 17};
    EXPECT_GT(h.count(track, 0xC0C0C0), 0);
    EXPECT_GT(h.count(track, white), 0); // the thumb's lit edge
}

} // namespace
} // namespace combo_scroll_test
