// Painting: invalidation and WM_PAINT, clipping to what of a window is
// visible, what moving and hiding uncovers, saved bits, the desktop.
#include "window_fixture.h"

#include "gdi/colour.h"

namespace window_test {
namespace {

constexpr uint32_t red = 0x00FF0000;
constexpr uint32_t blue = 0x000000FF;

class PaintTest : public WindowTest {
  protected:
    PaintTest() {
        red_brush = CreateSolidBrush(RGB(255, 0, 0));
        blue_brush = CreateSolidBrush(RGB(0, 0, 255));
        register_class("Red", 0, red_brush);
        register_class("SavesBits", CS_SAVEBITS, blue_brush);
        register_class("Hollow", 0, 0);
    }
    ~PaintTest() override {
        session.reset();
        DeleteObject(red_brush);
        DeleteObject(blue_brush);
    }

    // Fills the client area through GetDC.
    void fill(HWND hwnd, HBRUSH brush) {
        HDC dc = GetDC(hwnd);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, brush);
        ReleaseDC(hwnd, dc);
    }

    HBRUSH red_brush = 0;
    HBRUSH blue_brush = 0;
};

TEST_F(PaintTest, InvalidationGivesEraseThenPaintThenNothing) {
    HWND hwnd = popup(0, 0, 50, 50);
    pump();
    seen().clear();
    RECT part{10, 10, 20, 20};
    InvalidateRect(hwnd, &part, TRUE);
    PAINTSTRUCT ps{};
    handler() = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_PAINT)
            return std::nullopt;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    };
    pump();
    expect_messages(seen(), {{WM_PAINT, 0, 0}, {WM_ERASEBKGND, any, 0}});
    EXPECT_EQ(ps.rcPaint.left, 10);
    EXPECT_EQ(ps.rcPaint.bottom, 20);
    EXPECT_FALSE(ps.fErase); // DefWindowProc erased with the class brush

    // Without erase, and with a window that does not erase: fErase says so.
    seen().clear();
    InvalidateRect(hwnd, nullptr, FALSE);
    pump();
    expect_messages(seen(), {{WM_PAINT}});
    HWND hollow = popup(60, 0, 20, 20, WS_VISIBLE, "Hollow");
    pump();
    InvalidateRect(hollow, nullptr, TRUE);
    pump();
    EXPECT_TRUE(ps.fErase);
    ValidateRect(hwnd, nullptr);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(PaintTest, UpdateWindowAndRedrawWindowPaintAtOnce) {
    HWND hwnd = popup(0, 0, 50, 50);
    pump();
    seen().clear();
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    expect_messages(seen(), {{WM_PAINT}, {WM_ERASEBKGND}});
    UpdateWindow(hwnd); // nothing left to paint
    expect_messages(seen(), {{WM_PAINT}, {WM_ERASEBKGND}});

    seen().clear();
    RECT part{0, 0, 5, 5};
    RedrawWindow(hwnd, &part, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ERASENOW);
    expect_messages(seen(), {{WM_NCPAINT}, {WM_ERASEBKGND}});
    RedrawWindow(hwnd, nullptr, 0, RDW_VALIDATE);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    RedrawWindow(hwnd, nullptr, 0, RDW_INVALIDATE | RDW_UPDATENOW);
    expect_messages(seen(), {{WM_NCPAINT}, {WM_ERASEBKGND}, {WM_PAINT}});
}

TEST_F(PaintTest, AWindowDrawsOnlyWhereNothingCoversIt) {
    HWND lower = popup(0, 0, 100, 80, WS_VISIBLE, "Red");
    HWND upper = popup(50, 40, 60, 60);
    pump();
    fill(lower, blue_brush);
    EXPECT_EQ(pixel(10, 10), blue);
    EXPECT_EQ(pixel(49, 39), blue);
    EXPECT_EQ(pixel(60, 50), white); // the upper window keeps its pixels
    EXPECT_EQ(pixel(99, 79), white);

    // A child is held to its parent's client area.
    HWND c = child(upper, 1, 40, 40, 50, 50, WS_VISIBLE, "Red");
    pump();
    EXPECT_EQ(pixel(95, 85), red);
    EXPECT_EQ(pixel(109, 99), red);
    EXPECT_EQ(pixel(111, 101), FakeHost::desktop_pixel(111, 101));
    fill(c, blue_brush);
    EXPECT_EQ(pixel(111, 101), FakeHost::desktop_pixel(111, 101));

    // A parent with WS_CLIPCHILDREN leaves its children alone; one without does not.
    fill(upper, blue_brush);
    EXPECT_EQ(pixel(95, 85), blue);
    fill(c, red_brush);
    SetWindowLong(upper, GWL_STYLE, GetWindowLong(upper, GWL_STYLE) | WS_CLIPCHILDREN);
    fill(upper, blue_brush);
    EXPECT_EQ(pixel(95, 85), red);
    EXPECT_EQ(pixel(60, 50), blue);
}

TEST_F(PaintTest, SiblingsClipEachOtherWithClipSiblings) {
    HWND parent = popup(0, 0, 100, 100);
    HWND first = child(parent, 1, 0, 0, 60, 60, WS_VISIBLE | WS_CLIPSIBLINGS, "Red");
    HWND second = child(parent, 2, 30, 30, 60, 60, WS_VISIBLE | WS_CLIPSIBLINGS, "Red");
    pump();
    // The first made lies on top: the second may not draw under it.
    fill(second, blue_brush);
    EXPECT_EQ(pixel(40, 40), red);
    EXPECT_EQ(pixel(70, 70), blue);
    fill(first, blue_brush);
    EXPECT_EQ(pixel(40, 40), blue);
}

TEST_F(PaintTest, HidingAWindowRepaintsWhatItUncovered) {
    HWND lower = popup(0, 0, 100, 80, WS_VISIBLE, "Red");
    HWND upper = popup(50, 40, 60, 60);
    pump();
    seen().clear();
    ShowWindow(upper, SW_HIDE);
    // The lower window is erased at once and painted later; the desktop
    // comes back where no window is left.
    expect_messages(seen_only({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT}),
                    {{WM_ERASEBKGND, any, 0, lower}});
    EXPECT_EQ(pixel(60, 50), red);
    EXPECT_EQ(pixel(105, 95), FakeHost::desktop_pixel(105, 95));
    seen().clear();
    pump();
    expect_messages(seen(), {{WM_PAINT, 0, 0, lower}});
    EXPECT_EQ(GetActiveWindow(), lower);

    // Moving a window repaints it whole at its new place.
    seen().clear();
    MoveWindow(lower, 20, 20, 100, 80, TRUE);
    EXPECT_EQ(pixel(10, 10), FakeHost::desktop_pixel(10, 10));
    EXPECT_EQ(pixel(110, 90), red);
    expect_messages(seen_only({WM_MOVE, WM_SIZE, WM_ERASEBKGND}),
                    {{WM_ERASEBKGND}, {WM_MOVE, 0, MAKELPARAM(20, 20)}});
}

// A child that paints nothing of its own (as a group box leaves its inside)
// shows its parent: once a window over it goes away, the parent erases
// there before the child paints.
TEST_F(PaintTest, WhatAHollowChildUncoversIsErasedByItsParent) {
    HWND parent = popup(0, 0, 120, 100, WS_VISIBLE, "Red");
    HWND hollow = child(parent, 1, 10, 10, 80, 70, WS_VISIBLE, "Hollow");
    HWND upper = popup(50, 40, 100, 70);
    pump();
    EXPECT_EQ(pixel(60, 50), white);
    seen().clear();
    DestroyWindow(upper);
    expect_messages(seen_only({WM_ERASEBKGND}),
                    {{WM_ERASEBKGND, any, 0, parent}, {WM_ERASEBKGND, any, 0, hollow}});
    EXPECT_EQ(pixel(60, 50), red);
    EXPECT_EQ(pixel(100, 90), red);
    EXPECT_EQ(pixel(130, 105), FakeHost::desktop_pixel(130, 105));
}

TEST_F(PaintTest, SavedBitsComeBackWithoutRepainting) {
    HWND lower = popup(0, 0, 100, 80, WS_VISIBLE, "Red");
    pump();
    HDC dc = GetDC(lower);
    SetPixel(dc, 60, 50, RGB(0, 255, 0)); // something no repaint would bring back
    ReleaseDC(lower, dc);
    HWND saver = popup(50, 40, 60, 60, WS_VISIBLE, "SavesBits");
    pump();
    EXPECT_EQ(pixel(60, 50), blue);
    seen().clear();
    DestroyWindow(saver);
    EXPECT_EQ(pixel(60, 50), 0x0000FF00u);
    EXPECT_EQ(pixel(99, 79), red);
    EXPECT_EQ(pixel(105, 95), FakeHost::desktop_pixel(105, 95));
    pump();
    EXPECT_TRUE(seen_only({WM_ERASEBKGND, WM_PAINT}).empty());
}

TEST_F(PaintTest, SavedBitsAreDroppedWhenWhatLiesUnderChanges) {
    HWND lower = popup(0, 0, 100, 80, WS_VISIBLE, "Red");
    HWND saver = popup(50, 40, 60, 60, WS_VISIBLE, "SavesBits");
    pump();
    MoveWindow(lower, 10, 0, 100, 80, TRUE); // under the saver
    pump();
    seen().clear();
    ShowWindow(saver, SW_HIDE);
    expect_messages(seen_only({WM_ERASEBKGND}), {{WM_ERASEBKGND, any, 0, lower}});
    EXPECT_EQ(pixel(60, 50), red);
    EXPECT_EQ(pixel(105, 79), red);
    EXPECT_EQ(pixel(105, 95), FakeHost::desktop_pixel(105, 95));
}

// The notice over the prompt over the saver: two save-bits windows, one
// over the other, while the window under them draws (clipped) meanwhile.
TEST_F(PaintTest, OverlappingSavedBitsComeBackInEitherOrder) {
    struct Case {
        const char* order;
        bool upper_first;
    };
    HBRUSH green_brush = CreateSolidBrush(RGB(0, 255, 0));
    constexpr uint32_t green = 0x0000FF00;
    for (Case c : {Case{"upper first", true}, Case{"lower first", false}}) {
        SCOPED_TRACE(c.order);
        HWND under = popup(0, 0, 160, 120, WS_VISIBLE, "Red");
        pump();
        fill(under, green_brush); // what no repaint would bring back
        HWND lower = popup(20, 20, 60, 50, WS_VISIBLE, "SavesBits");
        HWND upper = popup(50, 40, 60, 50, WS_VISIBLE, "SavesBits");
        pump();
        fill(under, red_brush); // held to what the two leave free
        EXPECT_EQ(pixel(5, 5), red);
        EXPECT_EQ(pixel(30, 30), blue);
        EXPECT_EQ(pixel(100, 80), blue);
        seen().clear();
        DestroyWindow(c.upper_first ? upper : lower);
        DestroyWindow(c.upper_first ? lower : upper);
        EXPECT_EQ(pixel(30, 30), green);  // under the lower one alone
        EXPECT_EQ(pixel(100, 80), green); // under the upper one alone
        EXPECT_EQ(pixel(5, 5), red);      // drawn where nothing covered it
        pump();
        if (c.upper_first) {
            // Both came back whole, and nothing was asked to paint.
            EXPECT_EQ(pixel(60, 50), green);
            EXPECT_TRUE(seen_only({WM_ERASEBKGND, WM_PAINT}).empty());
        } else {
            // What the upper one kept over the lower one showed the lower
            // one: that part is repainted instead.
            EXPECT_EQ(pixel(60, 50), red);
            EXPECT_EQ(pixel(60, 85), green);
        }
        DestroyWindow(under);
    }
    DeleteObject(green_brush);
}

TEST_F(PaintTest, AFullScreenSaveBitsWindowGivesTheDesktopBackExactly) {
    HWND saver = popup(0, 0, 160, 120, WS_VISIBLE, "SavesBits", WS_EX_TOPMOST);
    pump();
    EXPECT_EQ(pixel(3, 4), blue);
    DestroyWindow(saver);
    for (int y = 0; y < 120; y += 7)
        for (int x = 0; x < 160; x += 5)
            ASSERT_EQ(pixel(x, y), FakeHost::desktop_pixel(x, y)) << x << "," << y;
    EXPECT_FALSE(host.fullscreen);
}

// A copy of the whole screen is never kept: what a window covering it hid
// is painted again by the windows below when it goes.
TEST_F(PaintTest, AFullScreenSaveBitsWindowHasTheWindowsBelowRepaint) {
    HWND lower = popup(10, 10, 100, 80, WS_VISIBLE, "Red");
    pump();
    HWND saver = popup(0, 0, 160, 120, WS_VISIBLE, "SavesBits", WS_EX_TOPMOST);
    pump();
    EXPECT_EQ(pixel(50, 50), blue);
    seen().clear();
    DestroyWindow(saver);
    pump();
    expect_messages(seen_only({WM_ERASEBKGND}), {{WM_ERASEBKGND, any, 0, lower}});
    EXPECT_EQ(pixel(50, 50), red);
    EXPECT_EQ(pixel(5, 5), FakeHost::desktop_pixel(5, 5));
    EXPECT_EQ(pixel(150, 110), FakeHost::desktop_pixel(150, 110));
}

// Windows paints a parent before its children: a child that painted while
// its parent was being shown (here from the parent's WM_ACTIVATE, as a
// control that takes the focus does) is not left under the parent's erase.
TEST_F(PaintTest, AChildThatPaintedBeforeItsParentPaintsAgainAfterIt) {
    for (DWORD clip : {DWORD{0}, DWORD{WS_CLIPCHILDREN}}) {
        HWND parent = popup(10, 10, 80, 60, clip);
        HWND c = child(parent, 1, 10, 10, 30, 20, WS_VISIBLE | WS_BORDER, "Red");
        handler() = [&](HWND h, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (h == parent && msg == WM_ACTIVATE && wParam != WA_INACTIVE) {
                InvalidateRect(c, nullptr, TRUE);
                UpdateWindow(c);
            }
            return std::nullopt;
        };
        ShowWindow(parent, SW_SHOWNORMAL);
        pump();
        EXPECT_EQ(pixel(20, 20), black) << clip; // the child's border
        EXPECT_EQ(pixel(35, 30), red) << clip;
        EXPECT_EQ(pixel(60, 50), white) << clip;
        handler() = {};
        DestroyWindow(parent);
    }
}

TEST_F(PaintTest, AnOpenDeviceContextFollowsItsWindow) {
    HWND hwnd = popup(0, 0, 40, 40, WS_VISIBLE, "Red");
    HWND cover = popup(100, 0, 40, 40);
    pump();
    HDC dc = GetDC(hwnd);
    MoveWindow(hwnd, 100, 50, 40, 40, TRUE);
    pump();
    RECT rc{0, 0, 40, 40};
    FillRect(dc, &rc, blue_brush);
    ReleaseDC(hwnd, dc);
    EXPECT_EQ(pixel(110, 60), blue);
    EXPECT_EQ(pixel(10, 10), FakeHost::desktop_pixel(10, 10));
    // Covered after it was got: the cover keeps its pixels.
    dc = GetDC(hwnd);
    MoveWindow(cover, 100, 50, 20, 20, TRUE);
    pump();
    FillRect(dc, &rc, blue_brush);
    ReleaseDC(hwnd, dc);
    EXPECT_EQ(pixel(105, 55), white);
    EXPECT_EQ(pixel(125, 75), blue);
}

TEST_F(PaintTest, TheFrameAndCaptionAreDrawn) {
    HWND active = CreateWindow("Test", "Hi", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 10,
                               10, 100, 60, 0, 0, instance, nullptr);
    pump();
    uint32_t caption = win16::gdi::to_pixel(GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(pixel(10, 10), black);    // the border
    EXPECT_EQ(pixel(100, 12), caption); // the bar, right of the system-menu box
    EXPECT_EQ(pixel(12, 12), win16::gdi::to_pixel(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(pixel(60, 29), black); // the line under the caption
    EXPECT_EQ(pixel(60, 30), white); // the client area
    EXPECT_EQ(SendMessage(active, WM_NCHITTEST, 0, MAKELPARAM(12, 12)), HTSYSMENU);
    EXPECT_EQ(SendMessage(active, WM_NCHITTEST, 0, MAKELPARAM(60, 15)), HTCAPTION);
    EXPECT_EQ(SendMessage(active, WM_NCHITTEST, 0, MAKELPARAM(10, 40)), HTBORDER);
    EXPECT_EQ(SendMessage(active, WM_NCHITTEST, 0, MAKELPARAM(60, 40)), HTCLIENT);
    EXPECT_EQ(SendMessage(active, WM_NCHITTEST, 0, MAKELPARAM(5, 5)), HTNOWHERE);

    // A second window takes the activation: the first caption turns inactive.
    HWND dialog = CreateWindowEx(WS_EX_DLGMODALFRAME, "Test", "", WS_POPUP | WS_VISIBLE, 40, 80, 40,
                                 30, 0, 0, instance, nullptr);
    pump();
    EXPECT_EQ(pixel(100, 12), win16::gdi::to_pixel(GetSysColor(COLOR_INACTIVECAPTION)));
    EXPECT_EQ(pixel(41, 81), caption); // a dialog frame is banded in the caption colour
    EXPECT_EQ(pixel(40, 80), black);
    RECT rc;
    GetClientRect(dialog, &rc);
    EXPECT_EQ(rc.right, 32);
}

} // namespace
} // namespace window_test
