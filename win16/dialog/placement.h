// Where dialog boxes land. A dialog goes onto the screen; on a screen of
// several monitors, one that the program places across the edge of the
// dialog area (the monitor that held the pointer at the start) moves into
// it, keeping its place relative to the centre, so that a dialog centred
// on the screen comes out centred on that monitor.
#pragma once

#include "gdi/geometry.h"

#include <windows.h>

namespace win16::dialog {

// The part of the screen where dialogs land: the monitor that held the
// pointer at the start, the whole screen where there is one.
Rect dialog_area();

// r moved into area, which lies on screen; r as it is where it fits.
Rect place_in_area(const Rect& r, const Rect& area, const Rect& screen);

// Where the dialog that the program puts at r lands. owned: it has an
// owner, whose place its own follows; on a desktop of windows of their own
// (see HostWindows) one without is centred in the dialog area, as a
// desktop's dialogs open.
Rect dialog_place(const Rect& r, bool owned);

// WM_WINDOWPOSCHANGING of a top-level dialog: a move that the program
// makes lands where dialog_place says, when the screen has several monitors
// (and the program's screen is not a desktop whose windows the user moves).
void keep_in_dialog_area(HWND hwnd, WINDOWPOS& pos);

} // namespace win16::dialog
