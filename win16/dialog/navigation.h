// Moving the focus among a dialog's controls: the tab order, the groups,
// and the default push button's border, which follows the focus.
#pragma once

#include <windows.h>

namespace win16::dialog {

// The next (or previous) visible, enabled WS_TABSTOP control after from, in
// template order and wrapping; from 0 starts before the first (after the
// last). from itself when it is the only one; 0 when there is none.
HWND next_tab_item(HWND dlg, HWND from, bool previous);
// The next (or previous) visible, enabled control of from's group (from the
// last WS_GROUP control at or before it up to the next WS_GROUP control),
// wrapping within the group; from itself when there is no other.
HWND next_group_item(HWND dlg, HWND from, bool previous);

// Gives a control the focus as the dialog manager does: an edit's text is
// selected first (EM_SETSEL), and the default border follows.
void set_dialog_focus(HWND dlg, HWND control);

// Puts the BS_DEFPUSHBUTTON style on the push button that Enter presses now
// (the focused push button, else the dialog's default one) and takes it off
// every other. Only does work when the focus or the default has changed.
void place_default_border(HWND dlg, bool force = false);

} // namespace win16::dialog
