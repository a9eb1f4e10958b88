/*
 * Moves the focus among a dialog's controls and keeps the default push button's border in step
 * with it. The two searches walk the dialog's list of children by index and only answer with a
 * handle, which the exported functions at the end pass on. set_dialog_focus does the moving and
 * ends in place_default_border, which compares the focus with the border_focus kept in the Dialog
 * to see whether there is work to do.
 */
#include "dialog/navigation.h"

#include "core/trace.h"
#include "dialog/dialog.h"
#include "dialog/dialog_controls.h"
#include "window/activation.h"
#include "window/procs.h"
#include "window/state.h"

#include <algorithm>
#include <vector>

namespace win16::dialog {
namespace {

window::WindowTree& tree() {
    return window::state().tree;
}

// Returned by value: callers send messages while they walk the list, and a change to the dialog's
// children must not disturb the walk.
std::vector<HWND> controls_of(HWND dlg) {
    window::Window* w = tree().find(dlg);
    return w ? w->children : std::vector<HWND>{};
}

DWORD style_of(HWND h) {
    window::Window* w = tree().find(h);
    return w ? w->style : 0;
}

// The dialog may still be hidden (WM_INITDIALOG): the control's own
// WS_VISIBLE is what counts.
bool usable(HWND h) {
    window::Window* w = tree().find(h);
    return w && w->visible() && w->enabled();
}

int index_of(const std::vector<HWND>& list, HWND h) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == h)
            return static_cast<int>(i);
    return -1;
}

// The % of C++ keeps the sign of i, hence the second step: wrap(-1, 5) is (-1 + 5) % 5 = 4. n must
// not be 0.
int wrap(int i, int n) {
    return ((i % n) + n) % n;
}

bool is_push_button(UINT code) {
    return code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
}

// The low four bits of the style hold the button type. The mask keeps bits 4 to 15 and drops the
// high word, and TRUE asks the button to redraw.
void set_button_type(HWND button, DWORD type) {
    WPARAM style = static_cast<WPARAM>((style_of(button) & 0xFFF0) | type);
    window::send(button, BM_SETSTYLE, style, MAKELPARAM(TRUE, 0));
}

} // namespace

HWND next_tab_item(HWND dlg, HWND from, bool previous) {
    std::vector<HWND> list = controls_of(dlg);
    int n = static_cast<int>(list.size());
    if (n == 0)
        return 0;
    int at = index_of(list, dialog_child(dlg, from));
    // Start just outside the list, so that the first step lands on its last control (n - 1) or its
    // first (0).
    if (at < 0)
        at = previous ? n : -1;
    // k goes up to n, so the starting control is tried last: with n = 3 and at = 1, going forward
    // tries 2, 0, 1.
    for (int k = 1; k <= n; ++k) {
        HWND h = list[static_cast<size_t>(wrap(previous ? at - k : at + k, n))];
        if ((style_of(h) & WS_TABSTOP) && usable(h))
            return h;
    }
    return 0;
}

HWND next_group_item(HWND dlg, HWND from, bool previous) {
    std::vector<HWND> list = controls_of(dlg);
    int at = index_of(list, dialog_child(dlg, from));
    if (at < 0)
        return 0;
    // A group without a WS_GROUP control before it starts at the first child.
    int first = at;
    while (first > 0 && !(style_of(list[static_cast<size_t>(first)]) & WS_GROUP))
        --first;
    int end = at + 1;
    while (end < static_cast<int>(list.size()) &&
           !(style_of(list[static_cast<size_t>(end)]) & WS_GROUP))
        ++end;
    int size = end - first;
    for (int k = 1; k < size; ++k) {
        // Offsets count from the group's start: in a group at 2 to 4, going forward from 4 gives
        // wrap(2 + 1, 3) = 0, which is control 2.
        int offset = wrap(at - first + (previous ? -k : k), size);
        HWND h = list[static_cast<size_t>(first + offset)];
        if (usable(h))
            return h;
    }
    return list[static_cast<size_t>(at)];
}

void set_dialog_focus(HWND dlg, HWND control) {
    if (!control)
        return;
    // Start 0 and end -1 select the whole text.
    if (dialog_code(control) & DLGC_HASSETSEL)
        window::send(control, EM_SETSEL, 0, MAKELPARAM(0, -1));
    // Activating the dialog on the way must not move the focus elsewhere first.
    if (Dialog* d = find_dialog(dlg))
        d->moving_focus = true;
    window::set_focus(control);
    // Looked up again, since the messages of a focus change run window procedures that may destroy
    // the dialog.
    if (Dialog* d = find_dialog(dlg))
        d->moving_focus = false;
    place_default_border(dlg);
}

void place_default_border(HWND dlg, bool force) {
    Dialog* d = find_dialog(dlg);
    if (!d)
        return;
    HWND focus = window::state().focus.focus;
    if (!force && focus == d->border_focus)
        return;
    // Recorded before any message goes out, so that an unforced call made meanwhile with the same
    // focus returns at once.
    d->border_focus = focus;
    WORD default_id = d->default_id;

    HWND chosen = 0;
    HWND focused = dialog_child(dlg, focus);
    if (focused && is_push_button(dialog_code(focused)))
        chosen = focused;
    else if (HWND h = default_id ? dialog_item(dlg, default_id) : HWND{0};
             h && is_push_button(dialog_code(h)))
        chosen = h;
    // The old default loses its border before the new one gains it.
    for (HWND h : controls_of(dlg))
        if (h != chosen && (dialog_code(h) & DLGC_DEFPUSHBUTTON))
            set_button_type(h, BS_PUSHBUTTON);
    // A button that already has the default style gets no second BM_SETSTYLE.
    if (chosen && (dialog_code(chosen) & DLGC_UNDEFPUSHBUTTON))
        set_button_type(chosen, BS_DEFPUSHBUTTON);
}

} // namespace win16::dialog

using namespace win16;
using namespace win16::dialog;

HWND WINAPI GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtl, BOOL fPrevious) {
    trace::Call call("GetNextDlgTabItem", hwndDlg, hwndCtl, fPrevious);
    return call.result(next_tab_item(hwndDlg, hwndCtl, fPrevious != 0));
}

HWND WINAPI GetNextDlgGroupItem(HWND hwndDlg, HWND hwndCtl, BOOL fPrevious) {
    trace::Call call("GetNextDlgGroupItem", hwndDlg, hwndCtl, fPrevious);
    return call.result(next_group_item(hwndDlg, hwndCtl, fPrevious != 0));
}
