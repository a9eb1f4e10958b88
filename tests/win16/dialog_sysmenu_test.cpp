// The system menu of a dialog box: EnableMenuItem, Close and Alt+F4, the
// popup by keyboard and by mouse, and moving the dialog.
#include "dialog_fixture.h"
#include "host/headless/png_writer.h"

namespace dialog_test {
namespace {

// Runs a one-button dialog on the scripted host and checks how its system menu is opened, driven
// and greyed, and how the dialog is closed or moved through it. A test queues its steps with
// host.then and then calls run_dialog, which blocks while the steps act on the live dialog. The
// handler set in the constructor stores the dialog's handle at WM_INITDIALOG, and the steps and
// window_rect rely on it. Once the dialog has ended, expect_commands compares the recorded
// messages with the expected chain.
class SysMenuTest : public DialogTest {
  protected:
    SysMenuTest() {
        t.style |= WS_VISIBLE;
        t.items = {{"TBUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 60, 40, 14, IDOK}};
        module = make_module({{1, t}});
        handler() = [this](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
            if (m == WM_INITDIALOG) {
                dialog = h;
                // Done during WM_INITDIALOG, so Close is already greyed when the first step runs.
                if (close_greyed)
                    EnableMenuItem(GetSystemMenu(h, FALSE), SC_CLOSE,
                                   MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
            }
            return std::nullopt;
        };
    }

    // The system menu's popup, while it is up.
    static HWND popup() {
        // A menu's popup is a child of the desktop with the class name "#32768", so it is searched
        // for there and not under the dialog. The result is 0 when no menu is up, which tests use
        // to check that it has closed.
        for (HWND h : win16::window::state().tree.desktop().children)
            if (win16::window::Window* w = win16::window::state().tree.find(h);
                w && w->visible() && w->window_class->name == "#32768")
                return h;
        return 0;
    }

    // The middle of item i of the popup, on the screen.
    static POINT item_point(int i, int items = 2) {
        RECT rc;
        GetWindowRect(popup(), &rc);
        // Takes off one pixel of border at the top and bottom and splits the rest evenly, so items
        // must match the real item count. A popup 42 high with two items gives 20 each, and the
        // middle of item 1 is at top + 1 + 20 + 10.
        int height = (rc.bottom - rc.top - 2) / items;
        return {static_cast<INT>((rc.left + rc.right) / 2),
                static_cast<INT>(rc.top + 1 + height * i + height / 2)};
    }

    RECT window_rect() const {
        RECT rc;
        GetWindowRect(dialog, &rc);
        return rc;
    }

    // Runs the dialog; what the program's procedure saw of system commands
    // and cancels.
    INT run_dialog() {
        // Some tests run the dialog twice; without this the second run would also be compared
        // against the first run's messages.
        seen().clear();
        return run(module, 1);
    }
    void expect_commands(const std::vector<Row>& rows) {
        expect_rows({WM_SYSCOMMAND, WM_CLOSE, WM_COMMAND}, rows, {dlg});
    }

    Template t;
    HINSTANCE module = 0;
    // Zero until WM_INITDIALOG of the first run, and replaced by each later run.
    HWND dialog = 0;
    // Read at WM_INITDIALOG, so a test sets it before run_dialog.
    bool close_greyed = false;
};

TEST_F(SysMenuTest, EnableMenuItemGivesThePreviousStateByCommandOrPosition) {
    host.then([&] {
        HMENU menu = GetSystemMenu(dialog, FALSE);
        ASSERT_NE(menu, 0);
        EXPECT_EQ(GetSystemMenu(dialog, FALSE), menu);
        // Each call returns the state left by the call before it: enabled here, then MF_GRAYED
        // alone, then both flags when position 1, which is Close, is enabled again.
        EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
        EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED),
                  MF_GRAYED);
        EXPECT_EQ(EnableMenuItem(menu, 1, MF_BYPOSITION | MF_ENABLED), MF_DISABLED | MF_GRAYED);
        EXPECT_EQ(EnableMenuItem(menu, 0, MF_BYPOSITION | MF_DISABLED), MF_ENABLED); // Move
        // MF_BYCOMMAND is zero, so leaving out MF_BYPOSITION means the item is looked up by
        // command.
        EXPECT_EQ(EnableMenuItem(menu, SC_MOVE, MF_ENABLED), MF_DISABLED);
        // The menu holds just Move and Close, so Size, position 2 and a null menu all give -1.
        EXPECT_EQ(EnableMenuItem(menu, SC_SIZE, MF_GRAYED), -1);
        EXPECT_EQ(EnableMenuItem(menu, 2, MF_BYPOSITION | MF_GRAYED), -1);
        EXPECT_EQ(EnableMenuItem(0, SC_CLOSE, MF_GRAYED), -1);

        EnableMenuItem(menu, SC_CLOSE, MF_GRAYED);
        EXPECT_EQ(GetSystemMenu(dialog, TRUE), 0); // back as it was
        // The handle fetched before the reset still works, and Close reports enabled although it
        // was greyed two calls earlier.
        EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_ENABLED), MF_ENABLED);

        EXPECT_EQ(GetSystemMenu(GetDlgItem(dialog, IDOK), FALSE), 0); // no WS_SYSMENU
        end(dialog, 0);
    });
    run_dialog();
}

TEST_F(SysMenuTest, AltF4AndScCloseEndTheDialogThroughIdCancelOnlyWhileCloseIsEnabled) {
    host.then([&] { host.key(VK_F4, HostEvent::Alt); });
    EXPECT_EQ(run_dialog(), IDCANCEL);
    expect_commands({{dlg, WM_SYSCOMMAND, SC_CLOSE}, {dlg, WM_CLOSE}, {dlg, WM_COMMAND, IDCANCEL}});

    close_greyed = true;
    host.then([&] {
        host.key(VK_F4, HostEvent::Alt);
        // Posting the command skips the key handling, so this tests the greyed state at the
        // command itself.
        PostMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    host.then([&] {
        EXPECT_TRUE(IsWindowVisible(dialog));
        // 9 differs from IDCANCEL, so the result shows that this call ended the dialog and not one
        // of the close attempts.
        end(dialog, 9);
    });
    EXPECT_EQ(run_dialog(), 9);
    // Alt+F4 asks for nothing while Close is greyed; the procedure sees the
    // posted command, and nothing comes of it.
    expect_commands({{dlg, WM_SYSCOMMAND, SC_CLOSE}});
}

TEST_F(SysMenuTest, AltSpaceOpensTheMenuUnderTheBoxAndTheKeysChooseFromIt) {
    host.then([&] { host.key(VK_SPACE, HostEvent::Alt); });
    host.then([&] {
        ASSERT_NE(popup(), 0);
        RECT menu, box = window_rect();
        GetWindowRect(popup(), &menu);
        // Below the caption, at the left of the frame.
        EXPECT_EQ(menu.left, box.left + GetSystemMetrics(SM_CXDLGFRAME));
        // The menu overlaps the last pixel row of the caption, hence the - 1.
        EXPECT_EQ(menu.top,
                  box.top + GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CYCAPTION) - 1);
        // The first item is highlighted.
        EXPECT_EQ(host.screen().pixel(menu.left + 4, item_point(0).y), 0x00000080u);
        std::string error;
        win16::write_png(host.screen(), std::string(ZORVANE_BINARY_DIR) + "/dialog_sysmenu.png",
                         error);
        // The highlight starts on Move, so one Down reaches Close.
        host.key(VK_DOWN);
        host.key(VK_RETURN); // Close
    });
    EXPECT_EQ(run_dialog(), IDCANCEL);
    EXPECT_EQ(popup(), 0);
    expect_commands({{dlg, WM_SYSCOMMAND, SC_KEYMENU, ' '},
                     {dlg, WM_SYSCOMMAND, SC_CLOSE, 0},
                     {dlg, WM_CLOSE},
                     {dlg, WM_COMMAND, IDCANCEL}});
}

TEST_F(SysMenuTest, AGreyedCloseCannotBeChosenByKeyOrLetterOrMouse) {
    close_greyed = true;
    host.then([&] { host.key(VK_SPACE, HostEvent::Alt); });
    // Down can still reach the greyed item, but neither Enter nor its letter chooses it.
    host.then([&] {
        host.key(VK_DOWN);
        host.key(VK_RETURN);
        host.type('c');
    });
    host.then([&] {
        ASSERT_NE(popup(), 0); // still up: nothing was chosen
        POINT close = item_point(1);
        host.click(close.x, close.y);
    });
    host.then([&] {
        ASSERT_NE(popup(), 0);
        host.key(VK_ESCAPE);
    });
    host.then([&] {
        EXPECT_EQ(popup(), 0);
        end(dialog, 4);
    });
    EXPECT_EQ(run_dialog(), 4);
    // Opening the menu is the one command recorded; the three attempts on Close send none.
    expect_commands({{dlg, WM_SYSCOMMAND, SC_KEYMENU, ' '}});
}

TEST_F(SysMenuTest, TheMouseOpensTheMenuOnTheBoxAndChoosesAnItem) {
    host.then([&] {
        RECT rc = window_rect();
        int frame = GetSystemMetrics(SM_CXDLGFRAME);
        // Four pixels inside the frame, in both directions, lies on the system menu box at the
        // left of the caption.
        host.click(rc.left + frame + 4, rc.top + frame + 4);
    });
    host.then([&] {
        ASSERT_NE(popup(), 0); // the release on the box leaves it up
        POINT close = item_point(1);
        host.click(close.x, close.y);
    });
    EXPECT_EQ(run_dialog(), IDCANCEL);
    // The low four bits of the command carry the hit-test code: 0xF090 | 3 gives 0xF093.
    expect_commands({{dlg, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU},
                     {dlg, WM_SYSCOMMAND, SC_CLOSE},
                     {dlg, WM_CLOSE},
                     {dlg, WM_COMMAND, IDCANCEL}});

    // A press outside the menu puts it away.
    host.then([&] {
        RECT rc = window_rect();
        int frame = GetSystemMetrics(SM_CXDLGFRAME);
        host.click(rc.left + frame + 4, rc.top + frame + 4);
    });
    host.then([&] { host.click(600, 460); });
    host.then([&] {
        EXPECT_EQ(popup(), 0);
        end(dialog, 3);
    });
    EXPECT_EQ(run_dialog(), 3);
}

TEST_F(SysMenuTest, TheDialogMovesByItsCaptionOrByTheKeysAfterMove) {
    RECT before{}, dragged{}, keyed{};
    host.then([&] {
        before = window_rect();
        int x = (before.left + before.right) / 2, y = before.top + 10;
        // The release is further out than the last move, so the dialog must follow the release
        // point: 30 right and 20 down, not 10 and 5.
        host.button(HostEvent::Kind::ButtonDown, x, y);
        host.move(x + 10, y + 5);
        host.button(HostEvent::Kind::ButtonUp, x + 30, y + 20);
    });
    host.then([&] {
        dragged = window_rect();
        host.key(VK_SPACE, HostEvent::Alt);
        host.type('m'); // Move
    });
    host.then([&] {
        host.key(VK_RIGHT);
        host.key(VK_RIGHT);
        host.key(VK_DOWN);
        host.key(VK_RETURN);
    });
    host.then([&] {
        keyed = window_rect();
        host.key(VK_SPACE, HostEvent::Alt);
        host.type('m');
        host.key(VK_LEFT);
        host.key(VK_ESCAPE); // back where it was
    });
    host.then([&] {
        // Escape undoes the Left step, so the position matches the one saved before the second
        // Move.
        EXPECT_EQ(window_rect().left, keyed.left);
        EXPECT_EQ(window_rect().top, keyed.top);
        end(dialog, 0);
    });
    run_dialog();
    // The rectangles were saved inside the steps because the window is gone once run_dialog
    // returns.
    EXPECT_EQ(dragged.left - before.left, 30);
    EXPECT_EQ(dragged.top - before.top, 20);
    EXPECT_EQ(dragged.right - dragged.left, before.right - before.left);
    // Each arrow key moves the dialog 8 pixels: two Rights give 16, one Down gives 8.
    EXPECT_EQ(keyed.left - dragged.left, 16);
    EXPECT_EQ(keyed.top - dragged.top, 8);
}

} // namespace
} // namespace dialog_test
