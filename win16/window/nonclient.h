// The non-client area that DefWindowProc gives a window, in the Windows 3.1
// look: a one-pixel border (WS_BORDER), a dialog frame (WS_EX_DLGMODALFRAME,
// or WS_DLGFRAME without WS_BORDER) banded in the caption colour, a sizing
// frame (WS_THICKFRAME) banded in the border colour, and for WS_CAPTION a
// caption bar with the title centred in it and, for WS_SYSMENU, the
// system-menu box at its left.
#pragma once

#include "gdi/geometry.h"
#include "window/window.h"

namespace win16::window {

struct Frame {
    enum class Kind { None, Border, Dialog, Sizing };
    Kind kind = Kind::None;
    int thickness = 0; // of each side, the caption not counted
    int caption = 0;   // height of the caption bar and the line below it
    bool sysmenu = false;
};

Frame frame_of(DWORD style, DWORD ex_style);
// The default answer to WM_NCCALCSIZE: the client area within window.
Rect client_from_window(const Rect& window, DWORD style, DWORD ex_style);
// The default answer to WM_NCHITTEST, p on the screen.
INT hit_test(const Window& w, Point p);
// WM_NCPAINT: draws the frame, active or not as the window last heard.
void paint_frame(HWND hwnd);

} // namespace win16::window
