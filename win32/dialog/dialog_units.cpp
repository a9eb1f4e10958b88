/*
 * A hook on the current thread, set for as long as a DialogUnits object lives, picks out
 * WM_INITDIALOG when it is sent to a dialog of one of four known procedures. The dialog's real
 * base units are then measured and compared with the old ones. If they fall short, the child
 * controls are moved and resized first and the dialog's own frame last.
 */
#include "win32/dialog/dialog_units.h"

#include "shell/exports.h"

#include <algorithm>
#include <cmath>

namespace win32 {
namespace {

// The base units of Windows 3.1's dialogs at 96 dpi.
constexpr double old_base_x = 7;
constexpr double old_base_y = 13;

struct Scale {
    double x = 1, y = 1;
    int at(double value, double factor) const {
        return static_cast<int>(std::lround(value * factor));
    }
};

bool is_program_dialog(HWND hwnd) {
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hwnd, DWLP_DLGPROC));
    return proc == SCREENSAVERCONFIGUREDIALOG || proc == DLGCHANGEPASSWORD ||
           proc == DLGGETPASSWORD || proc == DLGINVALIDPASSWORD;
}

// MapDialogRect turns 4 x 8 dialog units into exactly one base unit each way, in pixels. With 6 x
// 13 at 96 dpi, x is 7 / 6 = 1.17 and y is 1; the lower bound of 1 means that a dialog is never
// shrunk.
Scale scale_of(HWND dialog) {
    RECT base = {0, 0, 4, 8};
    MapDialogRect(dialog, &base);
    HDC screen = GetDC(nullptr);
    double dpi = GetDeviceCaps(screen, LOGPIXELSY) / 96.0;
    ReleaseDC(nullptr, screen);
    Scale scale;
    if (base.right > 0)
        scale.x = std::max(1.0, old_base_x * dpi / base.right);
    if (base.bottom > 0)
        scale.y = std::max(1.0, old_base_y * dpi / base.bottom);
    return scale;
}

bool is_icon(HWND control) {
    char name[16];
    return GetClassNameA(control, name, sizeof name) && lstrcmpiA(name, "Static") == 0 &&
           (GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

void stretch_control(HWND dialog, HWND control, const Scale& scale) {
    RECT rc;
    GetWindowRect(control, &rc);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
    // Edges are scaled, not sizes, so that controls that touch still touch. At 7 / 6, edges 10 and
    // 20 become 12 and 23; a width of 10 scaled alone would give 12 and reach 24.
    int left = scale.at(rc.left, scale.x), top = scale.at(rc.top, scale.y);
    int width = scale.at(rc.right, scale.x) - left, height = scale.at(rc.bottom, scale.y) - top;
    // An icon keeps its size; a combo box's height is that of its list.
    if (is_icon(control)) {
        width = rc.right - rc.left;
        height = rc.bottom - rc.top;
    }
    RECT dropped;
    if (SendMessageA(control, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)))
        height = scale.at(dropped.bottom - dropped.top, scale.y);
    MoveWindow(control, left, top, width, height, FALSE);
}

void stretch_dialog(HWND dialog) {
    Scale scale = scale_of(dialog);
    if (scale.x == 1 && scale.y == 1)
        return;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        stretch_control(dialog, child, scale);
    // Only the client area is scaled; the caption and borders keep their size and are added
    // afterwards.
    RECT client;
    GetClientRect(dialog, &client);
    RECT frame = {0, 0, scale.at(client.right, scale.x), scale.at(client.bottom, scale.y)};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Before the dialog procedure's WM_INITDIALOG: the controls are there, the
// dialog is not yet shown, and the program (the prompt centres itself) sees
// the stretched dialog.
LRESULT CALLBACK on_message(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_INITDIALOG && is_program_dialog(message->hwnd))
        stretch_dialog(message->hwnd);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

DialogUnits::DialogUnits() {
    // A hook for one thread of this process needs no module handle, but it sees only dialogs
    // opened on the thread that made this object.
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, on_message, nullptr, GetCurrentThreadId());
}

DialogUnits::~DialogUnits() {
    if (hook_)
        UnhookWindowsHookEx(hook_);
}

} // namespace win32
