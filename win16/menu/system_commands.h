// What DefWindowProc does for the system menu and for moving a window, for
// any window with a caption: the dialog manager calls these for dialog
// boxes, and the window manager's DefWindowProc can call them for others.
#pragma once

#include <windows.h>

namespace win16::menu {

// WM_SYSCOMMAND: SC_MOUSEMENU and SC_KEYMENU with ' ' open the system menu,
// SC_MOVE moves the window (with the mouse for SC_MOVE | HTCAPTION, else
// with the keys). False for any other command, which is left to the caller.
bool default_system_command(HWND hwnd, WPARAM wParam, LPARAM lParam);

// WM_NCLBUTTONDOWN: a press on the system-menu box sends WM_SYSCOMMAND
// SC_MOUSEMENU | HTSYSMENU, one on the caption SC_MOVE | HTCAPTION, with
// the point in lParam. False for the rest of the frame.
bool default_nc_button_down(HWND hwnd, WPARAM hit, LPARAM lParam);

} // namespace win16::menu
