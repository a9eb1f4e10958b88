// The dialog manager's default processing, for what a dialog's procedure
// leaves to it (returns FALSE for), before DefWindowProc.
//
// Windows 3.1 behaviour:
// - WM_ERASEBKGND fills the client area with the brush that WM_CTLCOLOR
//   (CTLCOLOR_DLG) gives; WM_CTLCOLOR itself gives COLOR_WINDOW with the
//   text in COLOR_WINDOWTEXT, and white and black for scroll bars.
// - WM_CLOSE posts WM_COMMAND IDCANCEL, unless a Cancel button is disabled.
//   (DefWindowProc sends it for SC_CLOSE only while Close is enabled in the
//   system menu.)
// - WM_ACTIVATE keeps the focused control when the dialog is deactivated
//   and gives it the focus again when it is activated (the first tab stop
//   when there is none to go back to); WM_SETFOCUS on the dialog itself
//   passes the focus on the same way.
// - WM_NEXTDLGCTL: lParam non-zero, wParam is the control; else the next
//   (wParam 0) or previous tab stop from the focus.
// - DM_SETDEFID and DM_GETDEFID keep the default button's id.
#include "dialog/dialog.h"
#include "dialog/dialog_class.h"
#include "dialog/dialog_controls.h"
#include "dialog/navigation.h"
#include "dialog/placement.h"
#include "window/activation.h"
#include "window/metrics.h"
#include "window/procs.h"
#include "window/queue.h"
#include "window/rects.h"
#include "window/state.h"

namespace win16::dialog {
namespace {

window::WindowTree& tree() {
    return window::state().tree;
}

bool usable(HWND h) {
    window::Window* w = tree().find(h);
    return w && w->visible() && w->enabled();
}

HBRUSH brush(OwnedObject& slot, COLORREF colour) {
    if (!slot.get())
        slot = OwnedObject(CreateSolidBrush(colour));
    return static_cast<HBRUSH>(slot.get());
}

LRESULT control_colour(HWND hwnd, HDC dc, WORD type) {
    Dialog* d = find_dialog(hwnd);
    if (!d)
        return 0;
    if (type == CTLCOLOR_SCROLLBAR) {
        SetBkColor(dc, RGB(255, 255, 255));
        SetTextColor(dc, RGB(0, 0, 0));
        return brush(d->scrollbar_brush, window::sys_color(COLOR_SCROLLBAR));
    }
    SetBkColor(dc, window::sys_color(COLOR_WINDOW));
    SetTextColor(dc, window::sys_color(COLOR_WINDOWTEXT));
    return brush(d->window_brush, window::sys_color(COLOR_WINDOW));
}

LRESULT erase_background(HWND hwnd, HDC dc) {
    auto background =
        static_cast<HBRUSH>(window::send(hwnd, WM_CTLCOLOR, dc, MAKELPARAM(hwnd, CTLCOLOR_DLG)));
    window::Window* w = tree().find(hwnd);
    if (!background || !w)
        return 0;
    RECT rc = window::to_rect({0, 0, w->client_rect.width(), w->client_rect.height()});
    FillRect(dc, &rc, background);
    return 1;
}

void close(HWND hwnd) {
    HWND cancel = dialog_item(hwnd, IDCANCEL);
    if (cancel && !tree().find(cancel)->enabled())
        return;
    window::post_message(hwnd, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
}

// The focus goes back to the control that had it, else to the first tab
// stop; to the dialog itself (keep_on_dialog) when there is no control for it.
void restore_focus(HWND hwnd, bool keep_on_dialog) {
    Dialog* d = find_dialog(hwnd);
    if (!d || d->moving_focus)
        return;
    HWND saved = d->saved_focus;
    if (saved && saved != hwnd && tree().within(saved, hwnd) && usable(saved)) {
        window::set_focus(saved);
        place_default_border(hwnd);
    } else if (HWND first = next_tab_item(hwnd, 0, false)) {
        set_dialog_focus(hwnd, first);
    } else if (!keep_on_dialog) {
        window::set_focus(hwnd);
    }
}

void activation(HWND hwnd, WPARAM wParam) {
    if (wParam != WA_INACTIVE) {
        restore_focus(hwnd, false);
        return;
    }
    HWND focus = window::state().focus.focus;
    if (Dialog* d = find_dialog(hwnd); d && dialog_child(hwnd, focus))
        d->saved_focus = focus;
}

void next_control(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    HWND target = LOWORD(lParam) ? static_cast<HWND>(wParam)
                                 : next_tab_item(hwnd, window::state().focus.focus, wParam != 0);
    if (target && dialog_child(hwnd, target) == target)
        set_dialog_focus(hwnd, target);
}

} // namespace

LRESULT default_processing(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return erase_background(hwnd, static_cast<HDC>(wParam));
    case WM_CTLCOLOR: return control_colour(hwnd, static_cast<HDC>(wParam), HIWORD(lParam));
    case WM_CLOSE: close(hwnd); return 0;
    case WM_ACTIVATE: activation(hwnd, wParam); return 0;
    case WM_SETFOCUS: restore_focus(hwnd, true); return 0;
    case WM_NEXTDLGCTL: next_control(hwnd, wParam, lParam); return 0;
    case WM_WINDOWPOSCHANGING:
        keep_in_dialog_area(hwnd, *reinterpret_cast<WINDOWPOS*>(lParam));
        return DefWindowProc(hwnd, message, wParam, lParam);
    case DM_GETDEFID: {
        Dialog* d = find_dialog(hwnd);
        return d && d->default_id ? MAKELRESULT(d->default_id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
        if (Dialog* d = find_dialog(hwnd)) {
            d->default_id = wParam;
            place_default_border(hwnd, true);
        }
        return TRUE;
    case WM_GETFONT: {
        Dialog* d = find_dialog(hwnd);
        return d ? d->font : 0;
    }
    case WM_NCDESTROY: {
        LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        remove_dialog(hwnd);
        return result;
    }
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace win16::dialog
