// IsDialogMessage: the keys that a dialog box takes for itself.
//
// What the program may rely on, as Windows 3.1 does it (the focused
// control's WM_GETDLGCODE can keep each key for itself):
// - Tab and Shift+Tab: the next and previous visible, enabled WS_TABSTOP
//   control in template order, wrapping (unless DLGC_WANTTAB).
// - The arrow keys: the next (Right, Down) and previous (Left, Up) control
//   in the focused control's group, static ones passed over; a radio button
//   reached this way is clicked (unless DLGC_WANTARROWS).
// - Enter: WM_COMMAND for the focused push button, else for the default
//   button (DM_GETDEFID; IDOK when there is none), with BN_CLICKED; nothing
//   when that button is disabled.
// - Escape: WM_COMMAND IDCANCEL, with or without a Cancel button, but not
//   when the Cancel button is disabled.
// - A letter with Alt, or without it where the focused control takes no
//   characters (DLGC_WANTCHARS): the control with that mnemonic
//   (mnemonics.h).
// - Alt+Space: the system menu.
// - Every other message for the dialog or its controls is translated and
//   dispatched; IsDialogMessage returns TRUE for all of them, FALSE for
//   messages of other windows.
#include "dialog/keyboard.h"

#include "core/trace.h"
#include "dialog/dialog_controls.h"
#include "dialog/mnemonics.h"
#include "dialog/navigation.h"
#include "window/message_trace.h"
#include "window/procs.h"
#include "window/queue.h"
#include "window/state.h"

#include <string>

namespace win16::dialog {
namespace {

window::WindowTree& tree() {
    return window::state().tree;
}
HWND focus() {
    return window::state().focus.focus;
}

bool is_push_button(UINT code) {
    return code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
}

// WM_COMMAND as if the button with this id had been clicked.
void press(HWND dlg, WORD id) {
    HWND button = dialog_item(dlg, id);
    if (button && !tree().find(button)->enabled())
        return;
    window::send(dlg, WM_COMMAND, id, MAKELPARAM(button, BN_CLICKED));
}

void enter(HWND dlg) {
    HWND focused = dialog_child(dlg, focus());
    if (focused && is_push_button(dialog_code(focused))) {
        press(dlg, tree().find(focused)->id);
        return;
    }
    LRESULT id = window::send(dlg, DM_GETDEFID, 0, 0);
    press(dlg, HIWORD(id) == DC_HASDEFID ? LOWORD(id) : WORD{IDOK});
}

void arrow(HWND dlg, bool previous) {
    HWND from = dialog_child(dlg, focus());
    window::Window* d = tree().find(dlg);
    if (!from || !d)
        return;
    HWND target = from;
    for (size_t tries = d->children.size(); tries > 0; --tries) {
        target = next_group_item(dlg, target, previous);
        if (!target || target == from || !(dialog_code(target) & DLGC_STATIC))
            break;
    }
    if (!target || target == from)
        return;
    set_dialog_focus(dlg, target);
    if (dialog_code(target) & DLGC_RADIOBUTTON)
        click_control(target);
}

bool open_system_menu(HWND dlg) {
    window::Window* w = tree().find(dlg);
    if (!w || !(w->style & WS_SYSMENU))
        return false;
    window::send(dlg, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    return true;
}

bool key_down(HWND dlg, const MSG& msg) {
    UINT code = dialog_code(msg.hwnd, &msg);
    if (code & DLGC_WANTALLKEYS)
        return false;
    switch (msg.wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            return false;
        set_dialog_focus(
            dlg, next_tab_item(dlg, focus(), window::state().input.key_state(VK_SHIFT) < 0));
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS)
            return false;
        arrow(dlg, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        return true;
    case VK_RETURN: enter(dlg); return true;
    case VK_ESCAPE: press(dlg, IDCANCEL); return true;
    default: return false;
    }
}

bool character(HWND dlg, const MSG& msg) {
    UINT code = dialog_code(msg.hwnd, &msg);
    if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))
        return false;
    return handle_mnemonic(dlg, focus(), static_cast<unsigned char>(msg.wParam));
}

bool system_key(HWND dlg, const MSG& msg) {
    bool alt = HIWORD(msg.lParam) & KF_ALTDOWN;
    return alt && msg.wParam == VK_SPACE && open_system_menu(dlg);
}

bool system_character(HWND dlg, const MSG& msg) {
    if (msg.wParam == ' ')
        return open_system_menu(dlg);
    return handle_mnemonic(dlg, focus(), static_cast<unsigned char>(msg.wParam));
}

} // namespace

void click_control(HWND control) {
    window::Window* w = tree().find(control);
    if (!w)
        return;
    LPARAM middle = MAKELPARAM(w->client_rect.width() / 2, w->client_rect.height() / 2);
    window::send(control, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    window::send(control, WM_LBUTTONUP, 0, middle);
}

bool is_dialog_message(HWND dlg, MSG& msg) {
    if (!tree().find(dlg) || !msg.hwnd || !tree().within(msg.hwnd, dlg))
        return false;
    bool taken = false;
    switch (msg.message) {
    case WM_KEYDOWN: taken = key_down(dlg, msg); break;
    case WM_SYSKEYDOWN: taken = system_key(dlg, msg); break;
    case WM_CHAR: taken = character(dlg, msg); break;
    case WM_SYSCHAR: taken = system_character(dlg, msg); break;
    default: break;
    }
    if (!taken) {
        window::translate_message(msg);
        window::dispatch_message(msg);
    }
    return true;
}

} // namespace win16::dialog

using namespace win16;
using namespace win16::dialog;

BOOL WINAPI IsDialogMessage(HWND hwndDlg, MSG* lpmsg) {
    trace::Call call("IsDialogMessage", hwndDlg, trace::Raw{window::msg_text(lpmsg)});
    return call.result(BOOL{lpmsg && is_dialog_message(hwndDlg, *lpmsg)});
}
