// Input routing: the mouse to the capture or to the window under it, keys
// to the focus, system keys, characters, double clicks, disabled windows,
// the cursor, and the host's close request.
#include "window_fixture.h"

namespace window_test {
namespace {

// Tests here queue events on a fake host, let the message loop deliver them, and compare the
// recorded messages with an exact list. The fixture gives them a bordered frame with one child in
// it, so that routing between parent and child shows. Queued events reach no window until messages
// are taken, so state is checked after a pump or a GetMessage. The record is cleared after any
// set-up that sends messages of its own.
class InputTest : public WindowTest {
  protected:
    void SetUp() override {
        register_class("Clicks", CS_DBLCLKS, (HBRUSH)GetStockObject(WHITE_BRUSH));
        frame = CreateWindow("Clicks", "", WS_POPUP | WS_VISIBLE | WS_BORDER, 10, 10, 100, 80, 0, 0,
                             instance, nullptr);
        // The frame's border is one pixel wide, so its client area starts at (11, 11) and the
        // child at (31, 31). The client coordinates expected below follow from these two origins.
        control = child(frame, 5, 20, 20, 30, 30);
        pump();
        // Creating, activating and painting the windows leaves messages behind, which would come
        // before those a test expects.
        seen().clear();
    }

    // What reached the windows, the input-routing messages included.
    std::vector<Seen> routed() {
        return seen_without(
            {WM_PAINT, WM_ERASEBKGND, WM_NCPAINT, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED});
    }

    HWND frame = 0;
    HWND control = 0;
};

TEST_F(InputTest, TheMouseGoesToTheDeepestWindowUnderIt) {
    host.move(35, 36); // in the control, whose client area starts at (31, 31)
    host.move(15, 15); // in the frame's client area
    host.move(10, 50); // on the frame's border
    pump();
    // WM_SETCURSOR shows up twice for the control because DefWindowProc offers it to the parent
    // first, still naming the control in wParam. Client messages carry client points: (35, 36)
    // less (31, 31) is (4, 5). The border gives WM_NCMOUSEMOVE, which carries the hit code and the
    // screen point unchanged.
    expect_messages(routed(),
                    {
                        {WM_NCHITTEST, 0, MAKELPARAM(35, 36), control},
                        {WM_SETCURSOR, control, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), control},
                        {WM_SETCURSOR, control, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), frame},
                        {WM_MOUSEMOVE, 0, MAKELPARAM(4, 5), control},
                        {WM_NCHITTEST, 0, MAKELPARAM(15, 15), frame},
                        {WM_SETCURSOR, frame, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), frame},
                        {WM_MOUSEMOVE, 0, MAKELPARAM(4, 4), frame},
                        {WM_NCHITTEST, 0, MAKELPARAM(10, 50), frame},
                        {WM_SETCURSOR, frame, MAKELPARAM(HTBORDER, WM_MOUSEMOVE), frame},
                        {WM_NCMOUSEMOVE, HTBORDER, MAKELPARAM(10, 50), frame},
                    });
    // Outside every window: nothing.
    seen().clear();
    // The frame ends at x = 110 and y = 90, so this point is on the screen but over no window.
    host.move(150, 110);
    pump();
    EXPECT_TRUE(seen().empty());
}

TEST_F(InputTest, TheCaptureTakesTheMouseWherever) {
    SetCapture(control);
    host.move(15, 15);
    host.button(HostEvent::Kind::ButtonDown, 150, 110, HostEvent::Right);
    pump();
    // Under capture there is no hit test and no WM_SETCURSOR. Points are still relative to the
    // control, so they may be negative or lie beyond its size: 15 - 31 = -16, and 150 - 31 = 119.
    expect_messages(routed(), {
                                  {WM_MOUSEMOVE, 0, MAKELPARAM(-16, -16), control},
                                  {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(119, 79), control},
                              });
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(InputTest, AClickInAnInactiveWindowActivatesItFirst) {
    // The newer popup takes the activation, which leaves the frame inactive when the click comes.
    HWND other = popup(120, 10, 30, 30);
    pump();
    seen().clear();
    host.click(40, 40);
    pump();
    // The order matters here. WM_MOUSEACTIVATE climbs from the control to the frame, the old
    // window is deactivated before the new one is activated, the focus moves after that, and only
    // then does the button message arrive. The release finds the frame active already, so it
    // brings just the hit test, the cursor and the button.
    expect_messages(routed(),
                    {
                        {WM_NCHITTEST, 0, any, control},
                        {WM_MOUSEACTIVATE, frame, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN), control},
                        {WM_MOUSEACTIVATE, frame, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN), frame},
                        {WM_NCACTIVATE, FALSE, 0, other},
                        {WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(frame, 0), other},
                        {WM_NCACTIVATE, TRUE, 0, frame},
                        {WM_ACTIVATE, WA_CLICKACTIVE, MAKELPARAM(other, 0), frame},
                        {WM_KILLFOCUS, frame, 0, other},
                        {WM_SETFOCUS, other, 0, frame},
                        {WM_SETCURSOR, control, any, control},
                        {WM_SETCURSOR, control, any, frame},
                        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(9, 9), control},
                        {WM_NCHITTEST, 0, any, control},
                        {WM_SETCURSOR, control, any, control},
                        {WM_SETCURSOR, control, any, frame},
                        {WM_LBUTTONUP, 0, MAKELPARAM(9, 9), control},
                    });
    EXPECT_EQ(GetWindow(frame, GW_HWNDFIRST), frame); // raised
}

TEST_F(InputTest, DisabledWindowsGetNoInput) {
    SetFocus(control);
    EnableWindow(control, FALSE);
    EXPECT_EQ(GetFocus(), 0); // a disabled window keeps no focus
    seen().clear();
    // The mouse over a disabled child goes to its parent.
    host.move(40, 40);
    pump();
    // The hit test skips the disabled child, so the point is taken from the frame's client origin:
    // 40 - 11 = 29.
    expect_messages(routed(), {
                                  {WM_NCHITTEST, 0, any, frame},
                                  {WM_SETCURSOR, frame, any, frame},
                                  {WM_MOUSEMOVE, 0, MAKELPARAM(29, 29), frame},
                              });
    // A disabled top-level window drops mouse and keys.
    EnableWindow(frame, FALSE);
    // EnableWindow sends messages itself, so the record is emptied before the input that must
    // leave no trace.
    seen().clear();
    host.click(40, 40);
    host.key(HostEvent::Kind::KeyDown, 'A');
    pump();
    EXPECT_TRUE(seen().empty());
    EXPECT_EQ(SendMessage(frame, WM_USER, 0, 0), 0);
    EXPECT_FALSE(IsWindowEnabled(frame));
}

TEST_F(InputTest, KeysGoToTheFocusAndAltMakesSystemKeys) {
    SetFocus(control);
    seen().clear();
    host.key(HostEvent::Kind::KeyDown, 'Q', 0, "q");
    host.key(HostEvent::Kind::KeyUp, 'Q');
    // No text is given with this key, yet WM_SYSCHAR is expected with a small 'a': the character
    // then comes from the key code. The same holds for space and return below.
    host.key(HostEvent::Kind::KeyDown, 'A', HostEvent::Alt);
    host.key(HostEvent::Kind::KeyDown, VK_F10);
    host.key(HostEvent::Kind::KeyDown, VK_SPACE, HostEvent::Alt);
    host.key(HostEvent::Kind::KeyDown, VK_RETURN);
    pump(); // with TranslateMessage
    // The low word of lParam is the repeat count and the high word holds the flags. A release also
    // reports that the key was down before, hence KF_REPEAT with KF_UP. F10 is a system key even
    // without Alt, so it comes without KF_ALTDOWN.
    expect_messages(routed(), {
                                  {WM_KEYDOWN, 'Q', MAKELPARAM(1, 0), control},
                                  {WM_CHAR, 'q', MAKELPARAM(1, 0), control},
                                  {WM_KEYUP, 'Q', MAKELPARAM(1, KF_REPEAT | KF_UP), control},
                                  {WM_SYSKEYDOWN, 'A', MAKELPARAM(1, KF_ALTDOWN), control},
                                  {WM_SYSCHAR, 'a', MAKELPARAM(1, KF_ALTDOWN), control},
                                  {WM_SYSKEYDOWN, VK_F10, MAKELPARAM(1, 0), control},
                                  {WM_SYSKEYDOWN, VK_SPACE, MAKELPARAM(1, KF_ALTDOWN), control},
                                  {WM_SYSCHAR, ' ', MAKELPARAM(1, KF_ALTDOWN), control},
                                  // No system menu to open: DefWindowProc asks the frame.
                                  {WM_SYSCOMMAND, SC_KEYMENU, ' ', frame},
                                  {WM_KEYDOWN, VK_RETURN, MAKELPARAM(1, 0), control},
                                  {WM_CHAR, '\r', MAKELPARAM(1, 0), control},
                              });

    // Without a focus window, keys go to the active window as system keys.
    SetFocus(0);
    seen().clear();
    host.key(HostEvent::Kind::KeyDown, 'B', 0, "b");
    pump();
    expect_messages(routed(), {{WM_SYSKEYDOWN, 'B', any, frame}, {WM_SYSCHAR, 'b', any, frame}});
}

TEST_F(InputTest, KeyStateFollowsTheMessagesTaken) {
    host.key(HostEvent::Kind::KeyDown, VK_SHIFT, HostEvent::Shift);
    host.key(HostEvent::Kind::KeyDown, 'X', HostEvent::Shift, "X");
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    // The down bit is the sign bit, so a held key reads as less than zero.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState('X'), 0); // not yet taken
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_LT(GetKeyState('X'), 0);
    // The low bit tells of a press since the last call, and asking clears it, so the same question
    // gives 0x8000 the second time.
    EXPECT_EQ(GetAsyncKeyState('X'), static_cast<INT>(0x8001)); // down, and pressed since asked
    EXPECT_EQ(GetAsyncKeyState('X'), static_cast<INT>(0x8000));
    EXPECT_EQ(GetKeyState('X') & 1, 1); // toggled once
    host.key(HostEvent::Kind::KeyUp, 'X');
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    // Releasing the key clears the down bit but leaves the toggle bit, which only the next press
    // would flip.
    EXPECT_EQ(GetKeyState('X'), 1);
}

TEST_F(InputTest, DoubleClicksForClassesThatAskForThem) {
    // The last argument is the time in ms. The second click is 100 ms and one pixel away from the
    // first. The third is as close, but a double click has used up the pair. The fourth comes 700
    // ms after the third, and the fifth only 50 ms after the fourth but 14 pixels off.
    host.click(15, 15, HostEvent::Left, 0);
    host.click(16, 16, HostEvent::Left, 100); // soon and near: a double click
    host.click(16, 16, HostEvent::Left, 200); // the third is a click again
    host.click(16, 16, HostEvent::Left, 900); // too late
    host.click(30, 30, HostEvent::Left, 950); // too far
    pump();
    MSG msg;
    // GetMessage can wait for the clicks that lie ahead on the clock. The loop ends holding a
    // message it has taken but not dispatched, so that one is dispatched separately before the
    // final pump.
    while (GetMessage(&msg, 0, 0, 0) && host.events_left())
        DispatchMessage(&msg);
    DispatchMessage(&msg);
    pump();
    std::vector<Seen> downs = seen_only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    expect_messages(downs, {{WM_LBUTTONDOWN},
                            {WM_LBUTTONDBLCLK},
                            {WM_LBUTTONDOWN},
                            {WM_LBUTTONDOWN},
                            {WM_LBUTTONDOWN}});

    // The control's class does not ask for them.
    seen().clear();
    // Moves the clock well past the last click at 950 ms, so the next one cannot pair with it.
    host.now = 2000;
    host.click(40, 40);
    host.click(40, 40);
    pump();
    expect_messages(seen_only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
                    {{WM_LBUTTONDOWN}, {WM_LBUTTONDOWN}});
}

TEST_F(InputTest, TheCursorHidesWhileSetCursorNullHolds) {
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    ASSERT_NE(arrow, 0);
    EXPECT_EQ(LoadCursor(0, IDC_ARROW), arrow);
    EXPECT_NE(LoadCursor(0, IDC_WAIT), arrow);
    SetCursor(arrow);
    EXPECT_TRUE(host.cursor_shown);
    // SetCursor returns the cursor it replaces, and null hides the pointer without touching the
    // ShowCursor count.
    EXPECT_EQ(SetCursor(0), arrow);
    EXPECT_FALSE(host.cursor_shown);
    EXPECT_EQ(SetCursor(arrow), 0);
    EXPECT_TRUE(host.cursor_shown);
    // The count starts at zero and the cursor shows only while it is not negative: hiding gives
    // -1, showing brings back 0.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_FALSE(host.cursor_shown);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_TRUE(host.cursor_shown);

    // A class cursor is set by DefWindowProc on WM_SETCURSOR.
    register_class("Wait", 0, 0, LoadCursor(0, IDC_WAIT));
    popup(120, 50, 30, 30, WS_VISIBLE, "Wait");
    pump();
    host.move(130, 60);
    pump();
    // The return value is the previous cursor, which reveals what the class cursor handling had
    // set.
    EXPECT_EQ(SetCursor(arrow), LoadCursor(0, IDC_WAIT));
}

TEST_F(InputTest, SetCursorPosMovesTheCursorAndSendsAMouseMove) {
    SetCursorPos(40, 41);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 41);
    // The screen is 160 by 120, so x stops at 159 and y at 0.
    SetCursorPos(500, -3); // held to the screen
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 159);
    EXPECT_EQ(p.y, 0);
    pump();
    // Only the first position gives a message: (40, 41) less (31, 31) is (9, 10). The corner
    // reached by the second call lies over no window.
    expect_messages(seen_only({WM_MOUSEMOVE}), {{WM_MOUSEMOVE, 0, MAKELPARAM(9, 10), control}});
}

TEST_F(InputTest, TheHostsCloseRequestIsCloseOnTheActiveWindow) {
    HWND stubborn = popup(120, 10, 30, 30);
    // Returning a value replaces the default handling, while nullopt lets the message go on to it.
    // Swallowing SC_CLOSE therefore means that WM_CLOSE is never sent.
    handler() = [&](HWND h, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (h == stubborn && msg == WM_SYSCOMMAND && wParam == SC_CLOSE)
            return 0; // the saver ignores it
        return std::nullopt;
    };
    pump();
    seen().clear();
    host.simple(HostEvent::Kind::CloseRequest);
    pump();
    expect_messages(seen_only({WM_SYSCOMMAND, WM_CLOSE}), {{WM_SYSCOMMAND, SC_CLOSE, 0, stubborn}});
    EXPECT_TRUE(IsWindow(stubborn));

    DestroyWindow(stubborn);
    EXPECT_EQ(GetActiveWindow(), frame);
    // The frame has no such handler, so the same request runs its full course and destroys it.
    host.simple(HostEvent::Kind::CloseRequest);
    pump();
    EXPECT_FALSE(IsWindow(frame));
}

TEST_F(InputTest, AltF4ClosesTheTopLevelWindow) {
    SetFocus(control);
    host.key(HostEvent::Kind::KeyDown, VK_F4, HostEvent::Alt);
    // The key goes to the focused child, but it is the top-level window above it that closes.
    pump();
    EXPECT_FALSE(IsWindow(frame));
}

} // namespace
} // namespace window_test
