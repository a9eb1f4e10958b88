// Activation, focus and capture.
//
// Activating another window first asks the active one with
// WM_NCACTIVATE(FALSE); a 0 answer keeps it active and nothing else happens
// (the saver window refuses deactivation this way). A window that is being
// hidden, disabled or destroyed cannot refuse: its activation moves on.
// Windows 3.1 order: WM_NCACTIVATE(FALSE) and WM_ACTIVATE(WA_INACTIVE) to
// the old window; WM_ACTIVATEAPP to every top-level window when the program
// as a whole becomes active or inactive; WM_NCACTIVATE(TRUE) and
// WM_ACTIVATE to the new one, whose DefWindowProc then takes the focus.
//
// This is a one-task system: the program is inactive while the host's
// window has lost the focus to another program, or when none of its
// windows is active.
#pragma once

#include <windows.h>

namespace win16::window {

struct FocusState {
    HWND active = 0;
    HWND focus = 0;
    HWND capture = 0;
    bool app_active = false; // WM_ACTIVATEAPP(TRUE) was the last one sent
    HWND reactivate = 0;     // active when the host's window lost the focus
};

// Makes the top-level window of hwnd active, raising it. how is WA_ACTIVE or
// WA_CLICKACTIVE. False when the active window refused.
bool activate(HWND hwnd, WPARAM how);
// leaving (hidden, disabled or being destroyed) loses the activation, which
// goes to its owner or else to the topmost window that can take it.
void activate_next(HWND leaving);
// SetFocus: the previous focus window; 0 for a window that is gone.
HWND set_focus(HWND hwnd);
// The window that leaves and its descendants give up focus and capture.
void drop_focus_and_capture(HWND leaving);
// The host's window lost or regained the keyboard focus.
void host_focus_changed(bool gained);

} // namespace win16::window
