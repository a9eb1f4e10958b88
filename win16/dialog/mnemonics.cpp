/*
 * Finds the control that a typed letter stands for and acts on it. The search begins after the
 * focused control and wraps, so repeated presses can step through controls that share a letter.
 */
#include "dialog/mnemonics.h"

#include "dialog/dialog_controls.h"
#include "dialog/keyboard.h"
#include "dialog/navigation.h"
#include "text/ansi.h"
#include "window/procs.h"
#include "window/state.h"

#include <vector>

namespace win16::dialog {
namespace {

window::WindowTree& tree() {
    return window::state().tree;
}

bool shows_own_text(HWND h, UINT code) {
    if (code & (DLGC_WANTCHARS | DLGC_HASSETSEL))
        return false; // the text is the user's, not a label
    window::Window* w = tree().find(h);
    // The low style bits mean different things in each class, so SS_NOPREFIX counts only for a
    // STATIC.
    bool no_prefix = w && w->window_class && (w->style & SS_NOPREFIX) &&
                     text::compare_no_case(w->window_class->name, "STATIC") == 0;
    return !no_prefix;
}

bool is_button(UINT code) {
    return code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON);
}

} // namespace

unsigned char mnemonic_of(std::string_view text) {
    // A final '&' marks nothing; "Save && E&xit" gives 'X'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return text::to_upper(static_cast<unsigned char>(text[i + 1]));
        ++i; // "&&" is an ampersand
    }
    return 0;
}

bool handle_mnemonic(HWND dlg, HWND focus, unsigned char ch) {
    window::Window* d = tree().find(dlg);
    // Refusing control characters also keeps a 0 from matching controls without a mnemonic.
    if (!d || ch < ' ')
        return false;
    // A copy, as the messages sent below may change the dialog's children.
    std::vector<HWND> list = d->children;
    int n = static_cast<int>(list.size());
    int at = -1;
    HWND focused = dialog_child(dlg, focus);
    for (int i = 0; i < n; ++i)
        if (list[static_cast<size_t>(i)] == focused)
            at = i;
    unsigned char wanted = text::to_upper(ch);
    // With four children and the focus on index 2 the order is 3, 0, 1, 2; without a focused
    // control, at is -1 and it starts at 0.
    for (int k = 1; k <= n; ++k) {
        HWND h = list[static_cast<size_t>((at + k) % n)];
        window::Window* w = tree().find(h);
        if (!w || !w->visible() || !w->enabled())
            continue;
        UINT code = dialog_code(h);
        if (!shows_own_text(h, code) || mnemonic_of(control_text(h)) != wanted)
            continue;
        // A label hands the focus to the tab item after it.
        if (code & DLGC_STATIC)
            set_dialog_focus(dlg, next_tab_item(dlg, h, false));
        else if (is_button(code))
            click_control(h);
        else
            set_dialog_focus(dlg, h);
        return true;
    }
    return false;
}

} // namespace win16::dialog
