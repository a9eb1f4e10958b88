// SC_MOVE: moving a window by its caption or with the keys.
#pragma once

#include "gdi/geometry.h"

#include <windows.h>

namespace win16::menu {

// by_mouse: the left button went down on the caption at start (on the
// screen); the window follows the mouse until the button goes up. Else the
// arrow keys move it by 8 pixels a step until Enter or a click. Escape puts
// it back where it was. The window moves as the mouse or the keys go, and
// the WH_MSGFILTER hooks see each message with MSGF_MOVE.
void track_move(HWND hwnd, bool by_mouse, Point start);

} // namespace win16::menu
