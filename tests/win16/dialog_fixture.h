// Shared by the dialog manager's tests: a session on a StepHost, small
// controls and a dialog procedure that record what they are sent, and
// message tables to compare with.
#pragma once

#include "dialog_test_module.h"
#include "step_host.h"
#include "support/test_support.h"
#include "window/state.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dialog_test {

// ---- What the windows were sent ----

struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    int who; // as the table writes it, taken when the message came
};

inline std::vector<Seen>& seen() {
    static std::vector<Seen> log;
    return log;
}

constexpr long long any = LLONG_MIN;
constexpr int dlg = -1000;   // "who" of a dialog window in a table
constexpr int owner = -2000; // and of any other top-level window

// One row of a table: who is the control's id, or dlg for the dialog.
struct Row {
    int who;
    UINT msg;
    long long wParam = any;
    long long lParam = any;
};

inline bool is_dialog(HWND hwnd) {
    win16::window::Window* w = win16::window::state().tree.find(hwnd);
    return w && w->window_class && w->window_class->name == "#32770";
}

inline int who(HWND hwnd) {
    if (is_dialog(hwnd))
        return dlg;
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
        return owner;
    return static_cast<int16_t>(GetDlgCtrlID(hwnd));
}

inline void record(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    seen().push_back({hwnd, msg, wParam, lParam, who(hwnd)});
}

inline std::string row_text(int w, UINT msg, long long wp, long long lp) {
    auto num = [](long long v) { return v == any ? std::string("*") : std::to_string(v); };
    std::string name = w == dlg ? "dlg" : w == owner ? "owner" : std::to_string(w);
    return name + " " + std::to_string(msg) + "(" + num(wp) + ", " + num(lp) + ")";
}

// The messages of these kinds that were seen (only those of these windows,
// if any are named), side by side with the table.
inline void expect_rows(const std::set<UINT>& kinds, const std::vector<Row>& want,
                        const std::set<int>& whos = {}) {
    std::vector<std::string> got, expected;
    size_t i = 0;
    for (const Seen& s : seen()) {
        if (!kinds.count(s.msg) || (!whos.empty() && !whos.count(s.who)))
            continue;
        const Row* r = i < want.size() ? &want[i] : nullptr;
        ++i;
        got.push_back(row_text(s.who, s.msg, r && r->wParam == any ? any : s.wParam,
                               r && r->lParam == any ? any : static_cast<long long>(s.lParam)));
    }
    for (const Row& r : want)
        expected.push_back(row_text(r.who, r.msg, r.wParam, r.lParam));
    EXPECT_EQ(got, expected);
}

// ---- Small controls ----

// TBUTTON (push buttons, auto check boxes, group boxes), TSTATIC and TEDIT:
// what the dialog manager asks of a control, and a record of what they get.
enum class Kind : WORD { Button = 1, Static, Edit };

inline LRESULT CALLBACK TestControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    record(hwnd, msg, wParam, lParam);
    auto kind = static_cast<Kind>(GetWindowWord(hwnd, 2));
    DWORD type = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F;
    auto click = [&] {
        if (type == BS_AUTOCHECKBOX)
            SendMessage(hwnd, BM_SETCHECK, !SendMessage(hwnd, BM_GETCHECK, 0, 0), 0);
        SendMessage(GetParent(hwnd), WM_COMMAND, GetDlgCtrlID(hwnd), MAKELPARAM(hwnd, BN_CLICKED));
    };
    bool button = kind == Kind::Button && type != BS_GROUPBOX;
    switch (msg) {
    case WM_NCCREATE: {
        std::string cls = reinterpret_cast<const CREATESTRUCT*>(lParam)->lpszClass;
        SetWindowWord(hwnd, 2,
                      static_cast<WORD>(cls == "TBUTTON" ? Kind::Button
                                        : cls == "TEDIT" ? Kind::Edit
                                                         : Kind::Static));
        break;
    }
    case WM_GETDLGCODE:
        if (kind == Kind::Edit)
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (!button)
            return DLGC_STATIC;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON |
                   (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        return DLGC_BUTTON;
    case BM_SETSTYLE:
        SetWindowLong(hwnd, GWL_STYLE, (GetWindowLong(hwnd, GWL_STYLE) & 0xFFFF0000) | wParam);
        return 0;
    case BM_GETCHECK: return GetWindowWord(hwnd, 0);
    case BM_SETCHECK: SetWindowWord(hwnd, 0, wParam); return 0;
    case WM_LBUTTONDOWN:
        if (button) {
            SetFocus(hwnd);
            SetCapture(hwnd);
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) {
            ReleaseCapture();
            click();
        }
        return 0;
    case WM_KEYUP:
        if (button && wParam == VK_SPACE)
            click();
        return 0;
    case WM_CHAR:
        if (kind == Kind::Edit) {
            char text[64] = {};
            GetWindowText(hwnd, text, sizeof text - 1);
            size_t n = std::strlen(text);
            text[n] = static_cast<char>(wParam);
            SetWindowText(hwnd, text);
        }
        return 0;
    default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The dialog procedure of the tests: records, then asks the handler.
using Handler = std::function<std::optional<BOOL>(HWND, UINT, WPARAM, LPARAM)>;
inline Handler& handler() {
    static Handler h;
    return h;
}

// Without an answer from the handler: TRUE for WM_INITDIALOG, and IDOK and
// IDCANCEL end the dialog with their id.
inline BOOL CALLBACK TestDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    record(hwnd, msg, wParam, lParam);
    if (handler())
        if (std::optional<BOOL> answer = handler()(hwnd, msg, wParam, lParam))
            return *answer;
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(hwnd, static_cast<INT>(wParam));
        return TRUE;
    }
    return FALSE;
}

inline LRESULT CALLBACK RecordingWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    record(hwnd, msg, wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A session on a StepHost, the small controls, an empty record.
class DialogTest : public ::testing::Test {
  protected:
    DialogTest() : session(std::make_unique<win16::window::Session>(host)) {
        seen().clear();
        handler() = {};
        for (const char* name : {"TBUTTON", "TSTATIC", "TEDIT"})
            register_class(name, TestControlProc, 4);
        register_class("Owner", RecordingWndProc, 0);
    }
    ~DialogTest() override {
        session.reset();
        handler() = {};
    }

    static void register_class(const char* name, WNDPROC proc, int extra) {
        WNDCLASS wc{};
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = proc;
        wc.cbWndExtra = static_cast<INT>(extra);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = name;
        RegisterClass(&wc);
    }

    // A visible, active top-level window to own dialogs.
    HWND owner_window(int x = 0, int y = 0, int cx = 300, int cy = 200) {
        return CreateWindow("Owner", "", WS_POPUP | WS_VISIBLE, x, y, cx, cy, 0, 0, 0, nullptr);
    }

    // Runs dialog n of the module with TestDlgProc.
    INT run(HINSTANCE module, int n, HWND parent = 0) {
        return DialogBox(module, MAKEINTRESOURCE(n), parent, TestDlgProc);
    }

    // EndDialog from a step, and a message for the loop to see it by.
    static void end(HWND dialog, INT result) {
        EndDialog(dialog, result);
        PostMessage(dialog, WM_NULL, 0, 0);
    }

    // The id of the control with the focus; 0 for none or a window that is no control.
    static int focus_id() {
        HWND f = GetFocus();
        return f && (GetWindowLong(f, GWL_STYLE) & WS_CHILD) ? static_cast<int16_t>(GetDlgCtrlID(f))
                                                             : 0;
    }

    StepHost host;
    std::unique_ptr<win16::window::Session> session;
};

} // namespace dialog_test
