// Update regions and WM_PAINT.
//
// A window is painted in two steps, as on Windows 3.1: WM_NCPAINT and
// WM_ERASEBKGND are sent when the window is invalidated by a change of the
// layout (or by BeginPaint, if still due), WM_PAINT comes through the queue
// when nothing else is waiting. Only shown windows are invalidated; hiding
// a window validates it.
#pragma once

#include "gdi/region.h"
#include "window/queue.h"
#include "window/window.h"

namespace win16::window {

// Adds region (client coordinates) to w's update region. A window without
// WS_CLIPCHILDREN passes the part over its children on to them.
void invalidate(Window& w, const Region& region, bool erase);
// What came into view (screen coordinates): update region and frame.
void invalidate_exposed(Window& w, const Region& screen_region);
// All of w, frame included.
void invalidate_all(Window& w);
// Takes region (client coordinates; null: all) out of the update region.
void validate(Window& w, const Region* region);
// The screen lost its pixels in area (the host's window was covered): what
// shows there is painted again.
void repaint_screen(const Rect& area);
// Forgets every pending paint of w and its descendants (they were hidden).
void forget_paint(Window& w);

// The first window, top of the z-order first and parents before children,
// that waits for WM_PAINT and passes the filter; 0 for none.
HWND window_to_paint(const MessageFilter& filter);
// Sends the WM_NCPAINT and WM_ERASEBKGND that hwnd waits for.
void erase_now(HWND hwnd);

HDC begin_paint(HWND hwnd, PAINTSTRUCT& ps);
void end_paint(const PAINTSTRUCT& ps);

} // namespace win16::window
