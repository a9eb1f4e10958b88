// Creating and destroying windows: the message order, failed creation, dead
// handles, the window's words and longs, its text and its relatives.
#include "window_fixture.h"

#include <cstring>

namespace window_test {
namespace {

// Takes windows from creation to destruction and checks the messages sent on the way, the values
// the calls return and the state left behind. A typical test makes windows with popup or child,
// clears the log, makes one call and compares what the window procedure recorded. Where a window
// has to answer a message itself or act in the middle of one, the test installs a handler, and an
// empty optional from it leaves the message to the usual handling. Log and handler last until they
// are cleared or replaced, so a test with several parts resets them in between.
class CreateTest : public WindowTest {};

TEST_F(CreateTest, VisiblePopupGetsTheCreationSequence) {
    HWND hwnd = CreateWindowEx(WS_EX_TOPMOST, "Test", "", WS_POPUP | WS_VISIBLE, 0, 0, 160, 120, 0,
                               0, instance, nullptr);
    ASSERT_NE(hwnd, 0);
    // Activation, focus and the first frame and background painting all happen between
    // WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED. A procedure therefore gets the focus before
    // WM_SIZE tells it how large it is.
    expect_messages(seen(), {
                                {WM_NCCREATE, 0},
                                {WM_NCCALCSIZE, FALSE},
                                {WM_CREATE, 0},
                                {WM_SHOWWINDOW, TRUE, 0},
                                {WM_WINDOWPOSCHANGING, 0},
                                {WM_ACTIVATEAPP, TRUE, 0},
                                {WM_NCACTIVATE, TRUE, 0},
                                {WM_ACTIVATE, WA_ACTIVE, 0},
                                {WM_SETFOCUS, 0, 0},
                                {WM_NCPAINT, 0, 0},
                                {WM_ERASEBKGND, any, 0},
                                {WM_WINDOWPOSCHANGED, 0},
                                {WM_SIZE, SIZE_RESTORED, MAKELPARAM(160, 120)},
                                {WM_MOVE, 0, MAKELPARAM(0, 0)},
                            });
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_EQ(GetFocus(), hwnd);
    EXPECT_TRUE(host.fullscreen); // a topmost window covers the screen

    // The erase was done; the paint waits in the queue.
    seen().clear();
    pump();
    expect_messages(seen(), {{WM_PAINT, 0, 0}});
}

TEST_F(CreateTest, HiddenOverlappedWindowGetsSizeAndMoveOfItsClientArea) {
    // Without WS_VISIBLE the creation ends after WM_SIZE and WM_MOVE: nothing is shown, painted or
    // activated.
    HWND hwnd = CreateWindow("Test", "Title", WS_OVERLAPPED | WS_CAPTION, 10, 20, 100, 80, 0, 0,
                             instance, nullptr);
    ASSERT_NE(hwnd, 0);
    // A one-pixel border, and a caption that together with the top line is 20 high.
    expect_messages(seen(), {
                                {WM_GETMINMAXINFO, 0},
                                {WM_NCCREATE, 0},
                                {WM_NCCALCSIZE, FALSE},
                                {WM_CREATE, 0},
                                {WM_SIZE, SIZE_RESTORED, MAKELPARAM(98, 59)},
                                {WM_MOVE, 0, MAKELPARAM(11, 40)},
                            });
    // The client area is what the frame leaves: 100 - 1 - 1 = 98 wide and 80 - 20 - 1 = 59 high.
    // Its origin on the screen is 10 + 1 = 11 and 20 + 20 = 40, the same numbers that WM_SIZE and
    // WM_MOVE carried.
    RECT rc;
    GetClientRect(hwnd, &rc);
    EXPECT_EQ(rc.right, 98);
    EXPECT_EQ(rc.bottom, 59);
    POINT p{0, 0};
    ClientToScreen(hwnd, &p);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 40);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(GetActiveWindow(), 0);
    char title[16];
    // The count leaves out the terminating NUL.
    EXPECT_EQ(GetWindowText(hwnd, title, sizeof title), 5);
    EXPECT_STREQ(title, "Title");
}

TEST_F(CreateTest, ShowingAndHidingAWindow) {
    HWND hwnd = popup(10, 10, 50, 50, 0);
    seen().clear();
    // ShowWindow returns whether the window was visible before the call, hence FALSE here and TRUE
    // for the two calls further down.
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWNORMAL));
    // WM_SIZE and WM_MOVE are absent, since showing changes neither the size nor the place.
    expect_messages(seen(), {
                                {WM_SHOWWINDOW, TRUE, 0},
                                {WM_WINDOWPOSCHANGING, 0},
                                {WM_ACTIVATEAPP, TRUE, 0},
                                {WM_NCACTIVATE, TRUE, 0},
                                {WM_ACTIVATE, WA_ACTIVE, 0},
                                {WM_SETFOCUS, 0, 0},
                                {WM_NCPAINT, 0, 0},
                                {WM_ERASEBKGND, any, 0},
                                {WM_WINDOWPOSCHANGED, 0},
                            });
    seen().clear();
    EXPECT_TRUE(ShowWindow(hwnd, SW_SHOW)); // already shown and active: nothing
    EXPECT_TRUE(seen().empty());
    EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
    // The deactivation runs inside the position change, and WM_KILLFOCUS comes after the program
    // as a whole has been told that it is inactive.
    expect_messages(seen(), {
                                {WM_SHOWWINDOW, FALSE, 0},
                                {WM_WINDOWPOSCHANGING, 0},
                                {WM_NCACTIVATE, FALSE, 0},
                                {WM_ACTIVATE, WA_INACTIVE, 0},
                                {WM_ACTIVATEAPP, FALSE, 0},
                                {WM_KILLFOCUS, 0, 0},
                                {WM_WINDOWPOSCHANGED, 0},
                            });
    // The point (30, 30) was covered by the window at (10, 10), 50 by 50. The desktop has to be
    // back there without a pump.
    EXPECT_EQ(pixel(30, 30), FakeHost::desktop_pixel(30, 30));
}

TEST_F(CreateTest, RefusedCreationLeavesNoWindow) {
    // WM_CREATE answering -1: the window is destroyed on the spot.
    handler() = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_CREATE)
            return -1;
        return std::nullopt;
    };
    // By the time WM_CREATE is sent the window exists, so a refusal takes it down with both
    // WM_DESTROY and WM_NCDESTROY, and the caller gets 0.
    EXPECT_EQ(popup(0, 0, 50, 50), 0);
    expect_messages(seen(),
                    {{WM_NCCREATE}, {WM_NCCALCSIZE}, {WM_CREATE}, {WM_DESTROY}, {WM_NCDESTROY}});
    // popup returned 0, so the log is the one place where the handle of the refused window can be
    // found.
    EXPECT_FALSE(IsWindow(seen().front().hwnd));

    // WM_NCCREATE answering FALSE: nothing after it but WM_NCDESTROY.
    seen().clear();
    handler() = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_NCCREATE)
            return FALSE;
        return std::nullopt;
    };
    EXPECT_EQ(popup(0, 0, 50, 50), 0);
    // The refusal comes before WM_CREATE, so there is no WM_DESTROY either.
    expect_messages(seen(), {{WM_NCCREATE}, {WM_NCDESTROY}});
    EXPECT_FALSE(IsWindow(seen().front().hwnd));
    EXPECT_EQ(GetActiveWindow(), 0);
}

// The handle table holds 1023 windows, the desktop one of them. A creation
// past that fails and leaves every other window as it was (run under ASan
// to see that nothing touches the refused window).
TEST_F(CreateTest, AFullWindowTableFailsTheCreationAndKeepsTheOthers) {
    HWND parent = popup(0, 0, 100, 100, 0);
    ASSERT_NE(parent, 0);
    std::vector<HWND> made{parent};
    // The number of windows made so far serves as the control ID, so the child at made[i] has ID
    // i. The check further down relies on that. The loop ends when the creation returns 0.
    while (HWND h = child(parent, static_cast<int>(made.size()), 0, 0, 5, 5, 0)) {
        made.push_back(h);
        // Stops the loop if creation never fails.
        ASSERT_LT(made.size(), 2000u) << "the table never fills";
    }
    // 1023 entries less the desktop leave 1022: the parent and 1021 children.
    EXPECT_EQ(made.size(), 1022u);
    EXPECT_EQ(popup(0, 0, 10, 10), 0);
    // Starts at 1 because made[0] is the parent, a popup without a control ID. An ID that no
    // longer matches its index would mean that the failed creations disturbed another entry.
    for (size_t i = 1; i < made.size(); ++i) {
        ASSERT_TRUE(IsWindow(made[i])) << i;
        ASSERT_EQ(GetDlgCtrlID(made[i]), static_cast<INT>(i));
    }
    // A destroyed window makes room for one more.
    ASSERT_TRUE(DestroyWindow(made.back()));
    HWND again = popup(0, 0, 10, 10, 0);
    EXPECT_NE(again, 0);
    EXPECT_TRUE(IsWindow(again));
    EXPECT_EQ(GetParent(made[1]), parent);
}

TEST_F(CreateTest, UnknownClassOrMissingParentFails) {
    // Both failures come before a window procedure is called, so the log stays empty. A WS_CHILD
    // window cannot exist without a parent.
    EXPECT_EQ(popup(0, 0, 10, 10, WS_VISIBLE, "NoSuchClass"), 0);
    EXPECT_EQ(CreateWindow("Test", "", WS_CHILD, 0, 0, 10, 10, 0, 0, instance, nullptr), 0);
    EXPECT_TRUE(seen().empty());
}

TEST_F(CreateTest, DestroyGoesToTheParentThenTheChildrenAndTheHandlesDie) {
    HWND parent = popup(0, 0, 100, 100);
    HWND a = child(parent, 1, 0, 0, 50, 50);
    HWND a1 = child(a, 11, 0, 0, 20, 20);
    HWND b = child(parent, 2, 50, 50, 50, 50);
    seen().clear();
    // WM_DESTROY goes down the tree and WM_NCDESTROY comes back up: a window gets the first before
    // its children and the second after them. The branch of a and a1 is finished before b hears
    // anything.
    ASSERT_TRUE(DestroyWindow(parent));
    expect_messages(seen_only({WM_DESTROY, WM_NCDESTROY}), {
                                                               {WM_DESTROY, 0, 0, parent},
                                                               {WM_DESTROY, 0, 0, a},
                                                               {WM_DESTROY, 0, 0, a1},
                                                               {WM_NCDESTROY, 0, 0, a1},
                                                               {WM_NCDESTROY, 0, 0, a},
                                                               {WM_DESTROY, 0, 0, b},
                                                               {WM_NCDESTROY, 0, 0, b},
                                                               {WM_NCDESTROY, 0, 0, parent},
                                                           });
    // Deactivation comes before WM_DESTROY, while the window still stands.
    EXPECT_EQ(seen().front().msg, WM_WINDOWPOSCHANGING);

    seen().clear();
    // Calls on a dead handle fail with 0 or FALSE and reach no procedure, which the empty log
    // below confirms.
    for (HWND dead : {parent, a, a1, b}) {
        EXPECT_FALSE(IsWindow(dead));
        EXPECT_EQ(SendMessage(dead, WM_USER, 1, 2), 0);
        EXPECT_FALSE(PostMessage(dead, WM_USER, 1, 2));
        EXPECT_EQ(GetWindowWord(dead, GWW_ID), 0);
        EXPECT_FALSE(DestroyWindow(dead));
    }
    EXPECT_TRUE(seen().empty());
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(GetFocus(), 0);

    // A new window never answers to a dead one's handle.
    HWND again = popup(0, 0, 10, 10);
    EXPECT_NE(again, parent);
    EXPECT_FALSE(IsWindow(parent));
}

TEST_F(CreateTest, OwnedWindowsAreDestroyedBeforeTheirOwner) {
    HWND owner = popup(0, 0, 100, 100);
    // For a popup the parent argument names the owner. GetParent returns it as well, although the
    // owned window is no child.
    HWND owned = popup(10, 10, 50, 50, WS_VISIBLE, "Test", 0, owner);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(GetParent(owned), owner);
    seen().clear();
    DestroyWindow(owner);
    // Unlike a child, which gets WM_DESTROY after its parent, the owned window is completely gone
    // before its owner receives WM_DESTROY.
    expect_messages(seen_only({WM_DESTROY, WM_NCDESTROY}), {
                                                               {WM_DESTROY, 0, 0, owned},
                                                               {WM_NCDESTROY, 0, 0, owned},
                                                               {WM_DESTROY, 0, 0, owner},
                                                               {WM_NCDESTROY, 0, 0, owner},
                                                           });
}

TEST_F(CreateTest, CloseDestroysThroughDefWindowProc) {
    HWND hwnd = popup(0, 0, 50, 50);
    seen().clear();
    // The default handling turns SC_CLOSE into WM_CLOSE and that into DestroyWindow, all inside
    // this one call. The handle is already dead when SendMessage returns.
    SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    expect_messages(seen_only({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}),
                    {{WM_SYSCOMMAND, SC_CLOSE}, {WM_CLOSE}, {WM_DESTROY}, {WM_NCDESTROY}});
}

TEST_F(CreateTest, AWindowMayGoAwayInTheMiddleOfAnything) {
    // These messages are sent while the creation is still under way. After such a send the window
    // may be gone, and the creation has to give 0 rather than a dead handle.
    for (UINT fatal : {WM_NCCALCSIZE, WM_CREATE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_NCACTIVATE,
                       WM_ERASEBKGND, WM_SIZE}) {
        // The handler destroys the window and still returns an empty optional, so the default
        // handling runs with a handle that has just died.
        handler() = [fatal](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (msg == fatal)
                DestroyWindow(h);
            return std::nullopt;
        };
        EXPECT_EQ(popup(0, 0, 50, 50), 0) << message_name(fatal);
        EXPECT_EQ(GetActiveWindow(), 0);
    }
    // And in the middle of input.
    for (UINT fatal : {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEACTIVATE}) {
        // The handler left by the loop above destroys a window on WM_SIZE, and would take away
        // both windows made next.
        handler() = {};
        HWND other = popup(100, 0, 20, 20);
        HWND hwnd = popup(0, 0, 50, 50);
        // A click asks WM_MOUSEACTIVATE of a window that is not active, so the activation is moved
        // to the other window first.
        SetActiveWindow(other);
        // The handle is captured so that only the clicked window dies and the other one survives
        // its own messages.
        handler() = [fatal, hwnd](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (msg == fatal && h == hwnd)
                DestroyWindow(h);
            return std::nullopt;
        };
        // The point (10, 10) is inside hwnd, which is 50 by 50 at the origin. The other window
        // begins at x = 100.
        host.click(10, 10);
        pump();
        EXPECT_FALSE(IsWindow(hwnd)) << message_name(fatal);
        DestroyWindow(other);
    }
}

TEST_F(CreateTest, WindowWordsAndLongs) {
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = instance;
    wc.cbWndExtra = 6;
    wc.lpszClassName = "Extra";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND owner = popup(0, 0, 100, 100);
    HWND popup_window = popup(0, 0, 10, 10, 0, "Extra", WS_EX_TOPMOST, owner);
    HWND control = child(owner, 107, 1, 1, 5, 5, WS_VISIBLE | WS_BORDER);

    EXPECT_EQ(GetWindowWord(control, GWW_ID), 107);
    // GWW_HWNDPARENT gives a child its parent, and a popup, two lines down, its owner.
    EXPECT_EQ(GetWindowWord(control, GWW_HWNDPARENT), owner);
    EXPECT_EQ(GetWindowWord(control, GWW_HINSTANCE), instance);
    EXPECT_EQ(GetWindowWord(popup_window, GWW_HWNDPARENT), owner);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)),
              WS_CHILD | WS_VISIBLE | WS_BORDER);
    EXPECT_EQ(GetWindowLong(popup_window, GWL_EXSTYLE), WS_EX_TOPMOST);

    // The setters return the value that was there before, so 107 comes back and 108 is stored.
    EXPECT_EQ(SetWindowWord(control, GWW_ID, 108), 107);
    EXPECT_EQ(GetWindowWord(control, GWW_ID), 108);

    // The class's extra bytes, zero at first; nothing beyond them.
    EXPECT_EQ(GetWindowWord(popup_window, 4), 0);
    // Six extra bytes have the offsets 0 to 5, so the word at 4 is the last that fits.
    EXPECT_EQ(SetWindowWord(popup_window, 4, 0x1234), 0);
    EXPECT_EQ(GetWindowWord(popup_window, 4), 0x1234);
    // The long takes bytes 0 to 3 and leaves the word at 4 alone.
    EXPECT_EQ(SetWindowLong(popup_window, 0, 0x01020304), 0);
    EXPECT_EQ(GetWindowLong(popup_window, 0), 0x01020304);
    // A word at 5 would need byte 6, and a long at 4 would need bytes 6 and 7, so both are out of
    // range. Byte 5 holds part of 0x1234, so a read without the range check would not give 0.
    EXPECT_EQ(GetWindowWord(popup_window, 5), 0);
    EXPECT_EQ(SetWindowWord(popup_window, 5, 1), 0);
    EXPECT_EQ(GetWindowLong(popup_window, 4), 0);
}

// Subclassing: the new procedure sees every message first and passes it on.
LONG g_previous_proc = 0;
// The messages SubclassProc has received, in order. It is global, like the previous procedure,
// because a plain window procedure can capture nothing.
std::vector<UINT> g_subclassed;

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    g_subclassed.push_back(msg);
    // The donor's creation messages arrive while no previous procedure is stored, so there is
    // nothing to pass them on to.
    if (!g_previous_proc) // the window that lends the procedure
        return DefWindowProc(hwnd, msg, wParam, lParam);
    // The previous procedure is known only as the LONG that SetWindowLong returned. CallWindowProc
    // takes such a value, whereas calling it directly would need it to be a real address.
    return CallWindowProc(reinterpret_cast<WNDPROC>(static_cast<intptr_t>(g_previous_proc)), hwnd,
                          msg, wParam, lParam);
}

TEST_F(CreateTest, SubclassingThroughGwlWndproc) {
    WNDCLASS wc{};
    wc.lpfnWndProc = SubclassProc;
    wc.hInstance = instance;
    wc.lpszClassName = "Sub";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND donor = popup(0, 0, 10, 10, 0, "Sub");
    HWND hwnd = popup(0, 0, 10, 10, 0);
    // A procedure's number is obtained by asking a window that uses it, which is what the donor is
    // for.
    LONG sub = GetWindowLong(donor, GWL_WNDPROC);
    g_previous_proc = SetWindowLong(hwnd, GWL_WNDPROC, sub);
    // A fresh window of the same class reports the same number, so the number belongs to the
    // procedure and not to the window.
    EXPECT_EQ(g_previous_proc, GetWindowLong(popup(0, 0, 5, 5, 0), GWL_WNDPROC));
    g_subclassed.clear();
    seen().clear();

    EXPECT_EQ(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0), 0);
    // The message shows up in both logs: SubclassProc saw it first, and the class's own procedure
    // got it through CallWindowProc.
    EXPECT_EQ(g_subclassed, std::vector<UINT>{WM_GETTEXTLENGTH});
    expect_messages(seen(), {{WM_GETTEXTLENGTH, 0, 0, hwnd}});

    // A number that stands for no procedure is refused, and nothing changes.
    EXPECT_EQ(SetWindowLong(hwnd, GWL_WNDPROC, 12345), 0);
    EXPECT_EQ(GetWindowLong(hwnd, GWL_WNDPROC), sub);
}

TEST_F(CreateTest, TextGoesThroughSetTextAndGetText) {
    HWND hwnd = popup(0, 0, 50, 50, 0);
    seen().clear();
    SetWindowText(hwnd, "Quivera");
    char small[4];
    // A buffer of 4 takes three characters and the NUL. The stored text is not shortened by that,
    // as the length of 7 on the next line but one shows.
    EXPECT_EQ(GetWindowText(hwnd, small, sizeof small), 3);
    EXPECT_STREQ(small, "Qui");
    EXPECT_EQ(GetWindowTextLength(hwnd), 7);
    expect_messages(seen(), {{WM_SETTEXT, 0}, {WM_GETTEXT, 4}, {WM_GETTEXTLENGTH, 0, 0}});

    // A window that answers WM_GETTEXT itself decides what GetWindowText gives.
    handler() = [](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg != WM_GETTEXT)
            return std::nullopt;
        // lParam is the caller's buffer. The word and its NUL need 4 of the 16 bytes, and the 3
        // returned below becomes the result of GetWindowText.
        std::strcpy(reinterpret_cast<char*>(lParam), "own");
        return 3;
    };
    char text[16];
    EXPECT_EQ(GetWindowText(hwnd, text, sizeof text), 3);
    EXPECT_STREQ(text, "own");
}

// A window text holds at most 32766 bytes, what GetWindowText's largest
// buffer (an INT of 32767) takes whole with its NUL; a longer one is cut
// there, however it comes in, so that every length the calls report holds.
TEST_F(CreateTest, WindowTextsAreCutToWhatTheSixteenBitCallsReport) {
    std::string huge(16 << 20, 'a');
    // A digit at every seventh byte (0 at 0, 7 at 7, 4 at 14) breaks up the run of equal letters.
    // A text that starts at the wrong place then compares as different, where equal letters would
    // hide it.
    for (size_t i = 0; i < huge.size(); i += 7)
        huge[i] = static_cast<char>('0' + i % 10);
    const std::string kept = huge.substr(0, 32766);
    // Reads the text back with the largest buffer, 32766 characters and the NUL, and checks that
    // both calls agree on the length. The max keeps a negative count from becoming a huge size_t.
    auto text_of = [](HWND h) {
        std::vector<char> buffer(32767, '#');
        INT n = GetWindowText(h, buffer.data(), 32767);
        EXPECT_EQ(n, GetWindowTextLength(h));
        return std::string(buffer.data(), static_cast<size_t>(std::max<INT>(n, 0)));
    };

    HWND hwnd = popup(0, 0, 50, 50, 0);
    SetWindowText(hwnd, huge.c_str());
    EXPECT_EQ(GetWindowTextLength(hwnd), 32766);
    EXPECT_EQ(text_of(hwnd), kept);
    // A text of exactly the limit is kept whole.
    SetWindowText(hwnd, kept.c_str());
    EXPECT_EQ(text_of(hwnd), kept);
    // The message is sent directly this time, with a text that starts one byte later. The result
    // differs from the text already there, so a message that stored nothing would be noticed.
    EXPECT_TRUE(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(huge.c_str() + 1)));
    EXPECT_EQ(text_of(hwnd), huge.substr(1, 32766));
    EXPECT_EQ(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0), 32766);

    // The title given at creation is a third way in and is cut in the same place.
    HWND titled =
        CreateWindow("Test", huge.c_str(), WS_POPUP, 0, 0, 10, 10, 0, 0, instance, nullptr);
    ASSERT_NE(titled, 0);
    EXPECT_EQ(text_of(titled), kept);
}

TEST_F(CreateTest, RelativesAndZOrder) {
    HWND top = popup(0, 0, 10, 10, WS_VISIBLE, "Test", WS_EX_TOPMOST);
    HWND first = popup(0, 0, 10, 10);
    HWND second = popup(0, 0, 10, 10);
    // Topmost windows stay above; a new window goes to the top of its band.
    EXPECT_EQ(GetWindow(second, GW_HWNDFIRST), top);
    // From the top the order is now top, second, first: the later of the two ordinary windows
    // stands higher.
    EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDPREV), second);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), 0);

    // Children keep the order they were made in: the first made comes first.
    HWND c1 = child(first, 1, 0, 0, 5, 5);
    HWND c2 = child(first, 2, 0, 0, 5, 5);
    EXPECT_EQ(GetWindow(first, GW_CHILD), c1);
    EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
    EXPECT_EQ(GetParent(c2), first);
    EXPECT_TRUE(IsChild(first, c2));
    EXPECT_FALSE(IsChild(second, c2));
    HWND grandchild = child(c2, 3, 0, 0, 2, 2);
    // IsChild follows the chain of parents, so a grandchild counts.
    EXPECT_TRUE(IsChild(first, grandchild));

    // Raising the bottom window: still below the topmost one.
    SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), first);
    // HWND_TOPMOST moves the window into the upper band, above the one already there, and sets
    // WS_EX_TOPMOST in its extended style.
    SetWindowPos(first, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_HWNDFIRST), first);
    EXPECT_TRUE(GetWindowLong(first, GWL_EXSTYLE) & WS_EX_TOPMOST);

    // Owned windows stay above their owner, and come up with it.
    HWND owned = popup(0, 0, 10, 10, WS_VISIBLE, "Test", 0, second);
    HWND owned_by_owned = popup(0, 0, 10, 10, WS_VISIBLE, "Test", 0, owned);
    // HWND_BOTTOM would put the window below its owner. It ends up directly above it instead.
    SetWindowPos(owned, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), owned);
    // The new window goes above second and its owned windows, so that raising second has something
    // to pass.
    HWND third = popup(0, 0, 10, 10);
    SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Raising second brings the whole chain along. From the top: first, top, owned_by_owned,
    // owned, second, third.
    EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), owned_by_owned);
    EXPECT_EQ(GetWindow(owned_by_owned, GW_HWNDNEXT), owned);
    EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), third);
}

TEST_F(CreateTest, ClassesRegisterOnceAndLeaveOnlyWhenUnused) {
    EXPECT_EQ(register_class("test", 0, 0), 0); // names match without regard to case
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(instance, "TEST", &wc));
    EXPECT_EQ(wc.lpfnWndProc, RecordingProc);
    HWND hwnd = popup(0, 0, 10, 10, 0);
    // A class cannot be removed while a window of it exists. The same call succeeds once the
    // window is destroyed, and creation by that name then fails.
    EXPECT_FALSE(UnregisterClass("Test", instance));
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClass("Test", instance));
    EXPECT_FALSE(GetClassInfo(instance, "Test", &wc));
    EXPECT_EQ(popup(0, 0, 10, 10, 0), 0);
}

TEST_F(CreateTest, OnlyTheProgramsOwnCallsAreTraced) {
    testing_support::TraceCapture trace;
    // The handler makes two calls in the middle of the creation, so the trace has something from
    // inside the procedure to show.
    handler() = [](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_CREATE)
            ReleaseDC(h, GetDC(h)); // the program's calls inside its procedure
        return std::nullopt;
    };
    HWND hwnd = CreateWindow("Test", "", WS_POPUP, 0, 0, 10, 10, 0, 0, instance, nullptr);
    std::vector<std::string> lines;
    // The default handling that the procedure calls is traced as well. Those lines are left out so
    // that the rest can be compared exactly.
    for (const std::string& line : trace.lines())
        if (line.rfind("DefWindowProc(", 0) != 0)
            lines.push_back(line);
    // The messages the layer sends are not calls of the program; what the
    // procedure does meanwhile is.
    std::string h = std::to_string(hwnd);
    // A call is listed once its result is known, so CreateWindow comes after the calls made during
    // it. The DC's handle cannot be known beforehand and is cut out of the first line, after the
    // equals sign. WS_POPUP appears as the decimal 2147483648.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "GetDC(" + h + ") = " + lines.at(0).substr(lines.at(0).find("= ") + 2),
                         "ReleaseDC(" + h + ", " + lines.at(0).substr(lines.at(0).find("= ") + 2) +
                             ") = 1",
                         "CreateWindow(\"Test\", \"\", 2147483648, 0, 0, 10, 10, 0, 0, " +
                             std::to_string(instance) + ", 0) = " + h,
                     }));
}

TEST_F(CreateTest, WindowsAtAPoint) {
    HWND lower = popup(0, 0, 100, 100);
    HWND upper = popup(50, 50, 100, 60);
    HWND control = child(lower, 1, 10, 10, 20, 20);
    HWND hidden = child(lower, 2, 40, 10, 20, 20, 0);
    EXPECT_EQ(WindowFromPoint(POINT{15, 15}), control);
    EXPECT_EQ(WindowFromPoint(POINT{45, 15}), lower); // hidden windows do not count
    // The point (60, 60) lies in both popups, and the one made later is on top.
    EXPECT_EQ(WindowFromPoint(POINT{60, 60}), upper);
    // Here y = 5 is above the upper window and x = 155 is right of the lower one, so no window is
    // hit.
    EXPECT_EQ(WindowFromPoint(POINT{155, 5}), 0);
    EnableWindow(control, FALSE);
    // A disabled child is passed over and the window beneath it is found, here its parent.
    EXPECT_EQ(WindowFromPoint(POINT{15, 15}), lower);
    // In client coordinates, hidden and disabled children included.
    EXPECT_EQ(ChildWindowFromPoint(lower, POINT{45, 15}), hidden);
    EXPECT_EQ(ChildWindowFromPoint(lower, POINT{15, 15}), control);
    // A point in the client area that hits no child gives the parent itself. One outside it, as x
    // = 120 in a window 100 wide, gives 0.
    EXPECT_EQ(ChildWindowFromPoint(lower, POINT{90, 90}), lower);
    EXPECT_EQ(ChildWindowFromPoint(lower, POINT{120, 5}), 0);
}

} // namespace
} // namespace window_test
