// DialogBox and EndDialog: the modal loop, the owner, nesting, failures, and
// where the focus goes when the dialog opens and when it is activated again.
#include "core/faults.h"
#include "dialog_fixture.h"

namespace dialog_test {
namespace {

// Each test builds a dialog template in memory, wraps it with make_module and runs it through a
// modal call that does not return until the dialog is over. Whatever must happen meanwhile is
// therefore arranged beforehand: a handler lambda answers the dialog's messages, with std::nullopt
// for those it leaves alone, and steps queued by host.then run in order inside the modal loop. The
// two share captured locals, chiefly the dialog handle taken from WM_INITDIALOG. A step or the
// handler has to end the dialog, and the checks after the run look at its result and at what was
// recorded.
Template buttons_dialog(DWORD style = 0) {
    Template t;
    t.style |= style;
    t.items = {
        {"TBUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 10, 60, 40, 14, IDOK},
        {"TBUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 60, 60, 40, 14, IDCANCEL},
    };
    return t;
}

class ModalTest : public DialogTest {};

TEST_F(ModalTest, OwnerIsDisabledWhileTheDialogRunsAndItsTimerKeepsTicking) {
    HINSTANCE module = make_module({{1, buttons_dialog(WS_VISIBLE)}});
    HWND window = owner_window();
    // With no callback the timer arrives as WM_TIMER in the owner's queue, so it ticks only if the
    // dialog's own loop dispatches messages for other windows too.
    SetTimer(window, 7, 25, nullptr);
    HWND dialog = 0;
    // The modal call hands out no window handle while it runs, so WM_INITDIALOG is where the steps
    // get theirs.
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG)
            dialog = h;
        return std::nullopt;
    };
    // Starts at -1 so that the check for at least three ticks also fails if the last step never
    // ran.
    int ticks_seen = -1;
    auto ticks = [] {
        return std::count_if(seen().begin(), seen().end(),
                             [](const Seen& s) { return s.msg == WM_TIMER; });
    };
    host.then([&] {
        EXPECT_FALSE(IsWindowEnabled(window));
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(GetActiveWindow(), dialog);
    });
    for (int i = 0; i < 3; ++i)
        host.pass_time();
    host.then([&] {
        // Counted before EndDialog, so only ticks delivered while the dialog was running count.
        ticks_seen = static_cast<int>(ticks());
        EndDialog(dialog, 55);
    });
    EXPECT_EQ(run(module, 1, window), 55);
    EXPECT_GE(ticks_seen, 3);
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetActiveWindow(), window);
    // Enabled again while the dialog was still there.
    expect_rows({WM_ENABLE, WM_DESTROY},
                {{owner, WM_ENABLE, FALSE, 0}, {owner, WM_ENABLE, TRUE, 0}, {dlg, WM_DESTROY}},
                {dlg, owner});
}

// The template asks for WS_VISIBLE, so it is the early EndDialog alone that keeps the dialog
// hidden. The modal loop has nothing to wait for, and 42 comes straight back.
TEST_F(ModalTest, EndDialogDuringInitDialogReturnsWithoutShowingOrDisablingTheOwner) {
    HINSTANCE module = make_module({{1, buttons_dialog(WS_VISIBLE)}});
    HWND window = owner_window();
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG)
            EndDialog(h, 42);
        return std::nullopt;
    };
    // Forgets the messages from creating the owner, so that the rows below hold only what the
    // modal call caused.
    seen().clear();
    EXPECT_EQ(run(module, 1, window), 42);
    expect_rows({WM_SHOWWINDOW, WM_ENABLE, WM_INITDIALOG}, {{dlg, WM_INITDIALOG}}, {dlg, owner});
    EXPECT_FALSE(host.steps_left());
}

TEST_F(ModalTest, FailuresGiveMinusOne) {
    Template unknown_class;
    unknown_class.items = {{"NOSUCHCLASS", "", 0, 0, 0, 10, 10, 5}};
    HINSTANCE module = make_module({{1, buttons_dialog()}, {2, unknown_class}});
    EXPECT_EQ(run(module, 99), -1);                                  // no such template
    EXPECT_EQ(DialogBox(0, MAKEINTRESOURCE(1), 0, TestDlgProc), -1); // no such module
    EXPECT_EQ(run(module, 2), -1);                                   // a control cannot be made
    EXPECT_EQ(run(module, 1, 0x1234), -1);                           // no such owner
    // Makes the named call fail on a template that is otherwise good. Naming CreateDialog as well
    // shows that a failure in the creation step also comes out of the modal call as -1.
    for (const char* call : {"DialogBox", "CreateDialog"}) {
        win16::faults::set(call);
        EXPECT_EQ(run(module, 1), -1) << call;
    }
    win16::faults::set("");
    // None of the failures may reach the dialog procedure, not even the one where a control's
    // class is unknown: WM_INITDIALOG is sent only once all controls exist.
    EXPECT_EQ(std::count_if(seen().begin(), seen().end(),
                            [](const Seen& s) { return s.msg == WM_INITDIALOG; }),
              0);
}

TEST_F(ModalTest, DialogBoxInsideADialogProcedureNests) {
    Template outer = buttons_dialog(WS_VISIBLE);
    outer.caption = "Outer";
    Template inner = buttons_dialog(WS_VISIBLE);
    inner.caption = "Inner";
    inner.x = 30;
    HINSTANCE module = make_module({{1, outer}, {2, inner}});
    HWND outer_dialog = 0, inner_dialog = 0;
    INT inner_result = 0;
    std::vector<std::string> events;
    // One handler serves both dialogs and tells them apart by caption, so the two captions must
    // differ and fit in the 16-byte buffer.
    handler() = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<BOOL> {
        if (m != WM_INITDIALOG && m != WM_USER && m != WM_COMMAND)
            return std::nullopt;
        char caption[16] = {};
        GetWindowText(h, caption, sizeof caption);
        std::string name = caption;
        if (m == WM_INITDIALOG) {
            (name == "Outer" ? outer_dialog : inner_dialog) = h;
            // Posted rather than sent, so the inner dialog opens from the outer one's running
            // loop, after its WM_INITDIALOG has been answered.
            if (name == "Outer")
                PostMessage(h, WM_USER, 0, 0);
        }
        if (m == WM_USER) {
            events.push_back("inner opens");
            // Blocks inside the outer dialog's WM_USER until the inner one ends. That is why
            // "inner closed" comes last in the events, and why the outer dialog can end with 11
            // right after it.
            inner_result = DialogBox(module, MAKEINTRESOURCE(2), h, TestDlgProc);
            events.push_back("inner closed");
            EndDialog(h, 11);
            return TRUE;
        }
        // Escape reaches the procedure as WM_COMMAND with IDCANCEL. Ending with 22 here shows that
        // the inner result is the procedure's own value and not the button's id.
        if (m == WM_COMMAND && w == IDCANCEL && name == "Inner") {
            events.push_back("inner cancelled");
            EndDialog(h, 22);
            return TRUE;
        }
        return std::nullopt;
    };
    host.then([&] {
        events.push_back("step");
        EXPECT_EQ(GetParent(inner_dialog), outer_dialog);
        EXPECT_FALSE(IsWindowEnabled(outer_dialog));
        EXPECT_EQ(GetActiveWindow(), inner_dialog);
        host.key(VK_ESCAPE);
    });
    // A guard: the outer dialog ends in the same WM_USER that opened the inner one, so its loop
    // must not get as far as another step.
    host.then([&] { EXPECT_TRUE(false) << "the outer dialog should have ended"; });
    EXPECT_EQ(run(module, 1), 11);
    EXPECT_EQ(inner_result, 22);
    EXPECT_EQ(events,
              (std::vector<std::string>{"inner opens", "step", "inner cancelled", "inner closed"}));
}

// Dialogs nest until the window table is full (a dialog and its button
// take two of its 1023 handles); the one that does not fit fails with -1,
// and every level still ends with its own value. Run under ASan this also
// shows that a refused window is never touched.
TEST_F(ModalTest, DialogsNestUntilTheWindowTableIsFullAndAllUnwind) {
    Template t = buttons_dialog(WS_VISIBLE);
    // Drops Cancel, leaving one button, so that each level costs exactly two window handles.
    t.items.pop_back();
    HINSTANCE module = make_module({{1, t}});
    int depth = 0, deepest = 0;
    std::vector<HWND> dialogs;
    std::vector<INT> inner_results;
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG) {
            dialogs.push_back(h);
            PostMessage(h, WM_USER, 0, 0);
        }
        if (m != WM_USER)
            return std::nullopt;
        // Counts this level before opening the next. Each nested call restores depth before it
        // returns, so EndDialog below passes this level's own number: 1 for the outermost, 511 for
        // the deepest.
        deepest = std::max(deepest, ++depth);
        inner_results.push_back(DialogBox(module, MAKEINTRESOURCE(1), h, TestDlgProc));
        EndDialog(h, depth);
        --depth;
        return TRUE;
    };
    EXPECT_EQ(run(module, 1), 1);
    // 511 dialogs with a button each take 1022 of the 1023 handles. The one left is enough for a
    // dialog window but not for its button, so the 512th is refused.
    EXPECT_EQ(deepest, 511);
    ASSERT_EQ(inner_results.size(), 511u);
    EXPECT_EQ(inner_results.front(), -1); // the deepest, which did not fit
    // Results are stored as the calls return, deepest first. Index 1 belongs to level 510 and
    // holds 511 - 1 + 1 = 511, the value of the level below it; the last, index 510, holds 2.
    for (size_t i = 1; i < inner_results.size(); ++i)
        ASSERT_EQ(inner_results[i], static_cast<INT>(inner_results.size() - i + 1)) << i;
    for (HWND h : dialogs)
        ASSERT_FALSE(IsWindow(h));
    // With the handler gone, an ordinary dialog must open and end on Enter, which shows that the
    // unwinding gave the handles back.
    handler() = {};
    host.then([&] { host.key(VK_RETURN); });
    EXPECT_EQ(run(module, 1), IDOK);
}

TEST_F(ModalTest, AHiddenDialogIsShownWhenItsLoopFirstRunsOutOfMessages) {
    HINSTANCE module = make_module({{1, buttons_dialog()}});
    HWND dialog = 0;
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG) {
            dialog = h;
            EXPECT_FALSE(IsWindowVisible(h));
        }
        return std::nullopt;
    };
    host.then([&] {
        EXPECT_TRUE(IsWindowVisible(dialog));
        ShowWindow(dialog, SW_HIDE); // and it is not shown again
    });
    // A second pass through the idle loop: showing the dialog happens once, so a program that
    // hides it afterwards keeps it hidden.
    host.then([&] {
        EXPECT_FALSE(IsWindowVisible(dialog));
        end(dialog, 1);
    });
    EXPECT_EQ(run(module, 1), 1);
}

TEST_F(ModalTest, WmQuitEndsTheLoopAndIsPostedAgain) {
    HINSTANCE module = make_module({{1, buttons_dialog(WS_VISIBLE)}});
    host.then([] { PostQuitMessage(3); });
    // No EndDialog supplied a value, so the result is 0, which differs from the -1 of a failure.
    EXPECT_EQ(run(module, 1), 0);
    MSG msg;
    // The quit message must still be there for the program's main loop, with its exit code of 3
    // intact.
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
}

TEST_F(ModalTest, TheClientAreaGoesWhereTheTemplateSaysAndTheDialogStaysOnTheScreen) {
    struct Case {
        DWORD style;
        int x, y;
        bool topmost_owner;
    };
    const Case cases[] = {
        {0, 10, 20, false},           // relative to the owner's client area
        {DS_ABSALIGN, 10, 20, false}, // relative to the screen
        {0, 600, 400, false},         // pushed back onto the screen
        {0, 10, 20, true},            // topmost like its owner, so that it shows above it
    };
    for (const Case& c : cases) {
        Template t = buttons_dialog(WS_VISIBLE | c.style);
        t.x = c.x, t.y = c.y;
        HINSTANCE module = make_module({{1, t}});
        // The owner has a border, so its client area does not start at 100, 50. Measuring from the
        // window's corner instead of the client's would show up as an offset.
        HWND window =
            CreateWindowEx(c.topmost_owner ? WS_EX_TOPMOST : 0, "Owner", "",
                           WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 50, 300, 200, 0, 0, 0, nullptr);
        host.then([&] {
            HWND dialog = GetActiveWindow();
            // Template positions are in dialog units, which depend on the dialog's font, so the
            // dialog itself converts them to pixels.
            RECT units{static_cast<INT>(c.x), static_cast<INT>(c.y), 0, 0};
            MapDialogRect(dialog, &units);
            POINT client{0, 0}, owner_client{0, 0};
            ClientToScreen(dialog, &client);
            ClientToScreen(window, &owner_client);
            RECT rc;
            GetWindowRect(dialog, &rc);
            // Tells the cases apart: x is 10 where the position is honoured and 600 where it lies
            // off the screen. In the latter the window's far edges must rest exactly on 640 and
            // 480.
            if (c.x < 100) {
                POINT origin = c.style & DS_ABSALIGN ? POINT{0, 0} : owner_client;
                EXPECT_EQ(client.x, origin.x + units.left);
                EXPECT_EQ(client.y, origin.y + units.top);
            } else {
                EXPECT_EQ(rc.right, 640);
                EXPECT_EQ(rc.bottom, 480);
            }
            bool topmost = GetWindowLong(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST;
            EXPECT_EQ(topmost, c.topmost_owner);
            POINT middle{static_cast<INT>((rc.left + rc.right) / 2),
                         static_cast<INT>((rc.top + rc.bottom) / 2)};
            // The point may lie on the dialog or on one of its buttons. Finding the owner there
            // would mean that the dialog opened underneath it.
            HWND under = WindowFromPoint(middle);
            EXPECT_TRUE(under == dialog || GetParent(under) == dialog);
            end(dialog, 1);
        });
        EXPECT_EQ(run(module, 1, window), 1);
        // The owner outlives its dialog, so it is removed here to keep it from overlapping the
        // next case's windows.
        DestroyWindow(window);
    }
}

TEST_F(ModalTest, AHandledMessageGivesDwlMsgResultSoAHandledDeactivationIsRefused) {
    HINSTANCE module = make_module({{1, buttons_dialog(WS_VISIBLE)}});
    HWND dialog = 0, other = 0;
    bool refuse = true;
    handler() = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG)
            dialog = h;
        // TRUE only says that the message was handled. The answer the sender gets is
        // DWL_MSGRESULT, still 0 at this point, and 0 refuses the deactivation.
        if (m == WM_NCACTIVATE && w == 0 && refuse)
            return TRUE; // as the password prompt does
        // WM_CTLCOLOR is an exception to that rule: the procedure's return value is the brush and
        // goes to the sender directly.
        if (m == WM_CTLCOLOR)
            return static_cast<BOOL>(GetStockObject(BLACK_BRUSH)); // the value itself
        return std::nullopt;
    };
    host.then([&] {
        // Creating a visible window would normally activate it, but the refusal keeps the dialog
        // active.
        other = owner_window(400, 300, 100, 100);
        EXPECT_EQ(GetActiveWindow(), dialog);
        EXPECT_EQ(SendMessage(dialog, WM_CTLCOLOR, 0, MAKELPARAM(dialog, CTLCOLOR_DLG)),
                  static_cast<LRESULT>(static_cast<BOOL>(GetStockObject(BLACK_BRUSH))));
        SetWindowLong(dialog, DWL_MSGRESULT, 1);
        SetActiveWindow(other); // now the handled WM_NCACTIVATE answers 1: it lets go
        EXPECT_EQ(GetActiveWindow(), other);
        // Back to 0, so that the second deactivation cannot succeed through a leftover answer of
        // 1.
        SetWindowLong(dialog, DWL_MSGRESULT, 0);
        refuse = false;
        SetActiveWindow(dialog);
        SetActiveWindow(other); // left to the dialog manager: it lets go
        EXPECT_EQ(GetActiveWindow(), other);
        end(dialog, 1);
    });
    EXPECT_EQ(run(module, 1), 1);
}

TEST_F(ModalTest, DialogBoxAndEndDialogAreInTheTrace) {
    HINSTANCE module = make_module({{1, buttons_dialog(WS_VISIBLE)}});
    HWND dialog = 0;
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG) {
            dialog = h;
            PostMessage(h, WM_USER, 0, 0);
        }
        if (m == WM_USER)
            EndDialog(h, 2);
        return std::nullopt;
    };
    testing_support::TraceCapture trace;
    EXPECT_EQ(run(module, 1), 2);
    std::vector<std::string> lines;
    for (const std::string& line : trace.lines())
        if (line.rfind("DialogBox", 0) == 0 || line.rfind("EndDialog", 0) == 0)
            lines.push_back(line);
    // EndDialog comes first because the modal call is written with its result, which is known only
    // when it returns.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "EndDialog(" + std::to_string(dialog) + ", 2)",
                         "DialogBox(" + std::to_string(module) + ", 1, 0, ptr) = 2",
                     }));
}

Template focus_dialog() {
    Template t;
    t.style |= WS_VISIBLE;
    // The label comes first but is no tab stop, so the edit control, 11, is the first candidate
    // for the focus. Tab then goes on to 12 and to OK.
    t.items = {
        {"TSTATIC", "&Name:", 0, 5, 5, 40, 10, 10},
        {"TEDIT", "", WS_TABSTOP, 50, 5, 60, 12, 11},
        {"TBUTTON", "Other", BS_PUSHBUTTON | WS_TABSTOP, 10, 30, 40, 14, 12},
        {"TBUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 60, 40, 14, IDOK},
    };
    return t;
}

TEST_F(ModalTest, InitDialogTrueFocusesTheFirstTabStopWithItsTextSelected) {
    HINSTANCE module = make_module({{1, focus_dialog()}});
    HWND dialog = 0;
    WPARAM first = 0;
    handler() = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG)
            dialog = h, first = w;
        return std::nullopt;
    };
    host.then([&] {
        // WM_INITDIALOG names in wParam the control that will get the focus unless the procedure
        // returns FALSE.
        EXPECT_EQ(first, GetDlgItem(dialog, 11));
        EXPECT_EQ(focus_id(), 11);
        // A selection from 0 to -1 covers the whole text, and it is made before the focus arrives.
        expect_rows({EM_SETSEL, WM_SETFOCUS},
                    {{11, EM_SETSEL, 0, MAKELPARAM(0, -1)}, {11, WM_SETFOCUS}});
        end(dialog, 1);
    });
    run(module, 1);
}

TEST_F(ModalTest, InitDialogFalseKeepsTheFocusTheProcedureSet) {
    HINSTANCE module = make_module({{1, focus_dialog()}});
    HWND dialog = 0;
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG) {
            dialog = h;
            SetFocus(GetDlgItem(h, 12));
            return FALSE;
        }
        return std::nullopt;
    };
    host.then([&] {
        EXPECT_EQ(focus_id(), 12);
        // The push button with the focus shows the default border meanwhile.
        EXPECT_EQ(GetWindowLong(GetDlgItem(dialog, 12), GWL_STYLE) & 0xF, BS_DEFPUSHBUTTON);
        // OK was the default button in the template and gives that style up while another push
        // button has the focus. The low four bits of the style hold the button's type.
        EXPECT_EQ(GetWindowLong(GetDlgItem(dialog, IDOK), GWL_STYLE) & 0xF, BS_PUSHBUTTON);
        end(dialog, 1);
    });
    run(module, 1);
}

TEST_F(ModalTest, TheFocusComesBackToTheControlThatHadItWhenTheDialogIsActivatedAgain) {
    HINSTANCE module = make_module({{1, focus_dialog()}});
    HWND dialog = 0, other = 0;
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG)
            dialog = h;
        return std::nullopt;
    };
    // Moves the focus off the first tab stop, so that finding it on 12 later proves it was
    // remembered and not just set afresh.
    host.then([&] { host.key(VK_TAB); });
    host.then([&] {
        EXPECT_EQ(focus_id(), 12);
        other = owner_window(400, 300, 100, 100); // takes the activation
        EXPECT_EQ(GetActiveWindow(), other);
    });
    host.then([&] {
        SetActiveWindow(dialog);
        EXPECT_EQ(focus_id(), 12);
        SetFocus(dialog); // the dialog itself passes the focus on
        EXPECT_EQ(focus_id(), 12);
        end(dialog, 1);
    });
    run(module, 1);
}

} // namespace
} // namespace dialog_test
