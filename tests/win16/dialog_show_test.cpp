// A dialog box as it comes and goes over a window: the control that takes
// the focus during the show keeps what it drew, what the dialog covered
// comes back when it goes, and a window that refuses deactivation lets the
// dialog in while it passes WM_NCACTIVATE on.
#include "controls/control_classes.h"
#include "dialog_fixture.h"

namespace dialog_test {
namespace {

constexpr uint32_t black = 0x00000000;
constexpr uint32_t red = 0x00FF0000;
constexpr uint32_t green = 0x0000FF00;

// Paints nothing, as the saver does without "ClearScreen"; refuses to be
// deactivated unless closing, as the saver does outside its close sequence.
bool saver_closing = false;

LRESULT CALLBACK SaverLikeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    record(hwnd, msg, wParam, lParam);
    if (msg == WM_ERASEBKGND)
        return 0;
    if (msg == WM_NCACTIVATE && !wParam && !saver_closing)
        return 0;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class ShowTest : public DialogTest {
  protected:
    ShowTest() {
        win16::controls::register_control_classes();
        saver_closing = false;
        WNDCLASS wc{};
        wc.lpfnWndProc = SaverLikeProc;
        wc.lpszClassName = "SaverLike";
        RegisterClass(&wc);
    }

    HWND saver_window() {
        return CreateWindowEx(WS_EX_TOPMOST, "SaverLike", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                              0, 0, 0, nullptr);
    }

    // Fills the window's client area through GetDC, as the saver draws.
    static void fill(HWND hwnd, COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        HDC dc = GetDC(hwnd);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, brush);
        ReleaseDC(hwnd, dc);
        DeleteObject(brush);
    }

    uint32_t pixel(int x, int y) { return host.screen().pixel(x, y); }

    static RECT window_rect(HWND hwnd) {
        RECT rc;
        GetWindowRect(hwnd, &rc);
        return rc;
    }
};

// The password prompt's way: the procedure shows the dialog itself in
// WM_INITDIALOG, so the focus moves into it while it is being shown.
TEST_F(ShowTest, TheControlThatTakesTheFocusDuringTheShowIsDrawn) {
    enum class Shown { ByTheProcedure, ByTheTemplate, ByTheLoop };
    struct Case {
        const char* name;
        Shown shown;
        Item first;
    };
    Item edit{"EDIT", "", WS_BORDER | WS_TABSTOP, 10, 10, 80, 14, 107};
    Item button{"BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 10, 40, 14, IDOK};
    const Case cases[] = {
        {"edit, shown by the procedure", Shown::ByTheProcedure, edit},
        {"button, shown by the procedure", Shown::ByTheProcedure, button},
        {"edit, shown by the template", Shown::ByTheTemplate, edit},
        {"edit, shown by the loop", Shown::ByTheLoop, edit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Template t;
        if (c.shown == Shown::ByTheTemplate)
            t.style |= WS_VISIBLE;
        t.items = {c.first, {"BUTTON", "Cancel", WS_TABSTOP, 60, 40, 40, 14, IDCANCEL}};
        HINSTANCE module = make_module({{1, t}});
        handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
            if (m == WM_INITDIALOG && c.shown == Shown::ByTheProcedure)
                ShowWindow(h, SW_SHOWNORMAL);
            return std::nullopt;
        };
        host.then([&] {
            HWND dialog = GetActiveWindow();
            HWND first = GetDlgItem(dialog, c.first.id);
            EXPECT_EQ(GetFocus(), first);
            RECT rc = window_rect(first);
            int middle = (rc.top + rc.bottom) / 2;
            EXPECT_EQ(pixel(rc.left, middle), black); // its border, not the dialog's white
            EXPECT_EQ(pixel(rc.right - 1, middle), black);
            EXPECT_EQ(pixel((rc.left + rc.right) / 2, rc.bottom - 1), black);
            PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(run(module, 1), IDCANCEL);
    }
}

// The wrong-password notice over the prompt over the saver, which draws
// under them meanwhile and paints nothing itself.
TEST_F(ShowTest, WhatTheDialogsCoveredComesBackWhenTheyGo) {
    Template prompt;
    prompt.style |= WS_VISIBLE;
    prompt.x = 40, prompt.y = 40;
    prompt.items = {{"BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 60, 40, 14, IDOK}};
    Template notice = prompt;
    notice.x = 80, notice.y = 70;
    HINSTANCE module = make_module({{1, prompt}, {2, notice}});
    HWND saver = saver_window();
    saver_closing = true;
    fill(saver, RGB(0, 255, 0));
    RECT prompt_rect{}, notice_rect{};
    handler() = [&](HWND h, UINT m, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
        if (m == WM_COMMAND && wParam == IDOK && GetWindow(h, GW_OWNER) == saver) {
            prompt_rect = window_rect(h);
            DialogBox(module, MAKEINTRESOURCE(2), h, TestDlgProc);
            EndDialog(h, IDOK);
            return TRUE;
        }
        return std::nullopt;
    };
    host.then([&] {
        fill(saver, RGB(255, 0, 0));
        PostMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0);
    });
    host.then([&] {
        notice_rect = window_rect(GetActiveWindow());
        fill(saver, RGB(255, 0, 0));
        PostMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(run(module, 1, saver), IDOK);
    ASSERT_GT(notice_rect.right, prompt_rect.right);
    ASSERT_GT(notice_rect.bottom, prompt_rect.bottom);
    // Under the prompt, under the notice alone, and where both were: what the
    // saver showed before each came; around them what it drew meanwhile.
    EXPECT_EQ(pixel(prompt_rect.left + 1, prompt_rect.top + 1), green);
    EXPECT_EQ(pixel(notice_rect.right - 2, notice_rect.bottom - 2), red);
    EXPECT_EQ(pixel(notice_rect.left + 1, notice_rect.top + 1), green);
    EXPECT_EQ(pixel(prompt_rect.left - 1, prompt_rect.top - 1), red);
    int frames = 0;
    for (int y = prompt_rect.top; y < notice_rect.bottom; ++y)
        for (int x = prompt_rect.left; x < notice_rect.right; ++x)
            frames += pixel(x, y) != green && pixel(x, y) != red;
    EXPECT_EQ(frames, 0); // no ghost of either dialog
}

// The first window of a run is activated with the program; the saver
// refuses deactivation, but passes WM_NCACTIVATE to DefWindowProc while its
// close sequence runs: then its prompt takes the activation and the focus.
TEST_F(ShowTest, ARefusingOwnerLetsItsPromptInWhileItPassesTheDeactivationOn) {
    Template prompt;
    prompt.items = {{"EDIT", "", WS_BORDER | WS_TABSTOP, 10, 10, 80, 14, 107}};
    HINSTANCE module = make_module({{1, prompt}});
    HWND saver = saver_window();
    EXPECT_EQ(GetActiveWindow(), saver);
    expect_rows({WM_ACTIVATEAPP}, {{owner, WM_ACTIVATEAPP, TRUE, 0}});
    HWND dialog = 0;
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG) {
            dialog = h;
            ShowWindow(h, SW_SHOWNORMAL);
        }
        return std::nullopt;
    };
    saver_closing = true;
    seen().clear();
    host.then([&] {
        EXPECT_EQ(GetActiveWindow(), dialog);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 107));
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(run(module, 1, saver), IDCANCEL);
    expect_rows({WM_NCACTIVATE},
                {{owner, WM_NCACTIVATE, FALSE},
                 {dlg, WM_NCACTIVATE, TRUE},
                 {dlg, WM_NCACTIVATE, FALSE},
                 {owner, WM_NCACTIVATE, TRUE}},
                {owner, dlg});
    EXPECT_EQ(GetActiveWindow(), saver);
}

} // namespace
} // namespace dialog_test
