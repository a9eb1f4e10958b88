// Moving, sizing, showing, hiding and raising windows: SetWindowPos and
// what is built on it. Positions are those of the API: a child's relative to
// its parent's client area, a top-level window's on the screen.
//
// Windows 3.1 order: WM_WINDOWPOSCHANGING (which may change the request),
// WM_NCCALCSIZE when the size changes, the change itself with what it
// uncovers invalidated, the activation of a window being shown,
// WM_NCPAINT and WM_ERASEBKGND for what now needs them, then
// WM_WINDOWPOSCHANGED, whose DefWindowProc sends WM_SIZE and WM_MOVE.
#pragma once

#include "gdi/geometry.h"

#include <windows.h>

namespace win16::window {

bool set_window_pos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
// ShowWindow: whether the window was visible before.
bool show_window(HWND hwnd, int command);
// Where the coordinates of hwnd's position start, on the screen.
Point position_origin(HWND hwnd);
// Asks the window for its client area with WM_NCCALCSIZE (window in screen
// coordinates); the result is in screen coordinates.
Rect calc_client(HWND hwnd, const Rect& window);

} // namespace win16::window
