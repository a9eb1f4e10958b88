// What DefWindowProc does for a window that leaves the system menu, moving
// and closing, and the colours of its controls, to Windows.
#include "window_fixture.h"

#include "gdi/colour.h"

namespace window_test {
namespace {

// Each test opens a captioned frame whose child has the focus, gives it input or a message, and
// checks what the recording window procedure received and what became of the window. No handler is
// installed, so DefWindowProc answers for both windows. open() must run before grey_close(), which
// changes the menu of the current frame.
class DefWindowTest : public WindowTest {
  protected:
    DefWindowTest() : WindowTest(320, 240) {}

    // A captioned window with a system menu, the focus in its child.
    void open() {
        frame = CreateWindow("Test", "Frame", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 20,
                             20, 200, 120, 0, 0, instance, nullptr);
        control = child(frame, 5, 10, 10, 40, 20);
        SetFocus(control);
        // Creation and the focus change send messages of their own; they are drained and dropped
        // so that the log starts with what the test does.
        pump();
        seen().clear();
    }

    void grey_close() {
        EnableMenuItem(GetSystemMenu(frame, FALSE), SC_CLOSE,
                       MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
    }

    HWND frame = 0;
    HWND control = 0;
};

TEST_F(DefWindowTest, CloseAsksTheWindowOnlyWhileItsCloseIsEnabled) {
    struct Case {
        const char* name;
        bool greyed;
        bool by_key;
    };
    const Case cases[] = {
        {"SC_CLOSE", false, false},
        {"SC_CLOSE, greyed", true, false},
        {"Alt+F4 in a child", false, true},
        {"Alt+F4 in a child, greyed", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        if (c.greyed)
            grey_close();
        if (c.by_key) {
            host.key(HostEvent::Kind::KeyDown, VK_F4, HostEvent::Alt);
            pump();
        } else {
            SendMessage(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        std::vector<Expect> want;
        // Greying stops Alt+F4 before any WM_SYSCOMMAND, while one sent directly is recorded on
        // arrival and only its WM_CLOSE is missing. The four cases expect two, one, two and no
        // messages.
        if (!c.greyed || !c.by_key)
            want.push_back({WM_SYSCOMMAND, SC_CLOSE, 0, frame});
        if (!c.greyed)
            want.push_back({WM_CLOSE, 0, 0, frame});
        expect_messages(seen_only({WM_SYSCOMMAND, WM_CLOSE}), want);
        EXPECT_EQ(IsWindow(frame) != 0, c.greyed);
        DestroyWindow(frame);
    }
}

TEST_F(DefWindowTest, AltSpaceInAChildOpensTheTopLevelWindowsSystemMenu) {
    open();
    // All three keys are queued before the single pump, so that a menu reading input while it is
    // open finds them waiting.
    host.key(HostEvent::Kind::KeyDown, VK_SPACE, HostEvent::Alt);
    host.key(HostEvent::Kind::KeyDown, VK_DOWN);
    host.key(HostEvent::Kind::KeyDown, VK_RETURN); // Close
    pump();
    expect_messages(seen_only({WM_SYSCHAR, WM_SYSCOMMAND, WM_CLOSE}),
                    {{WM_SYSCHAR, ' ', any, control},
                     {WM_SYSCOMMAND, SC_KEYMENU, ' ', frame},
                     {WM_SYSCOMMAND, SC_CLOSE, 0, frame},
                     {WM_CLOSE, 0, 0, frame}});
    EXPECT_FALSE(IsWindow(frame));
}

TEST_F(DefWindowTest, AWindowMovesByItsCaption) {
    open();
    // The press is 10 pixels below the frame's top edge, in the caption. Dragging 30 right and 30
    // down takes the corner from (20, 20) to (50, 50).
    host.button(HostEvent::Kind::ButtonDown, 120, 30);
    host.move(150, 60);
    host.button(HostEvent::Kind::ButtonUp, 150, 60);
    pump();
    RECT rc;
    GetWindowRect(frame, &rc);
    EXPECT_EQ(rc.left, 50);
    EXPECT_EQ(rc.top, 50);
    EXPECT_EQ(rc.right - rc.left, 200);
}

TEST_F(DefWindowTest, TheSystemMenuGoesWithItsWindow) {
    open();
    HMENU menu = GetSystemMenu(frame, FALSE);
    ASSERT_NE(menu, 0);
    // EnableMenuItem returns the previous state, or -1 if there is no such item. MF_ENABLED here
    // shows that the -1 below comes from destroying the window, not from a menu without Close.
    EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED), MF_ENABLED);
    DestroyWindow(frame);
    EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED), -1);
}

// Outside a dialog, a control is coloured like a window, a scroll bar in
// its own grey with black on white; the brush stays the same one.
TEST_F(DefWindowTest, ControlsOutsideADialogAreColouredLikeAWindow) {
    open();
    struct Case {
        WORD type;
        int brush;
        COLORREF text, back;
    };
    const COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT);
    const Case cases[] = {
        {CTLCOLOR_EDIT, COLOR_WINDOW, text, window},
        {CTLCOLOR_BTN, COLOR_WINDOW, text, window},
        {CTLCOLOR_STATIC, COLOR_WINDOW, text, window},
        {CTLCOLOR_SCROLLBAR, COLOR_SCROLLBAR, RGB(0, 0, 0), RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        HDC dc = GetDC(control);
        // Colours that no case expects, so a message that leaves the DC untouched fails the
        // checks.
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkColor(dc, RGB(4, 5, 6));
        auto brush =
            static_cast<HBRUSH>(SendMessage(frame, WM_CTLCOLOR, dc, MAKELPARAM(control, c.type)));
        EXPECT_EQ(SetTextColor(dc, 0), c.text); // what it had set
        EXPECT_EQ(SetBkColor(dc, 0), c.back);
        RECT rc{0, 0, 4, 4};
        ASSERT_EQ(FillRect(dc, &rc, brush), 1);
        ReleaseDC(control, dc);
        // A point inside the filled 4 by 4 square, in client coordinates; pixel() needs screen
        // ones.
        POINT at{1, 1};
        ClientToScreen(control, &at);
        EXPECT_EQ(pixel(at.x, at.y), win16::gdi::to_pixel(GetSysColor(c.brush)));
        EXPECT_EQ(SendMessage(frame, WM_CTLCOLOR, dc, MAKELPARAM(control, c.type)), brush);
    }
}

} // namespace
} // namespace window_test
