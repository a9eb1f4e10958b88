// Z-order and visible regions.
//
// Windows draw straight onto the screen, so what a window may draw on is
// what the windows above it leave free: top-level windows cut each other
// out (WS_EX_TOPMOST ones stay above the rest) unless each has pixels of its
// own on the host's desktop (see DesktopWindows), children are held to
// their parents' client areas, siblings cut each other out when the lower
// one has WS_CLIPSIBLINGS, and a parent with WS_CLIPCHILDREN is cut by its
// children. All regions are in screen coordinates.
#pragma once

#include "gdi/region.h"
#include "window/window.h"

#include <map>

namespace win16::window {

// Links w among its siblings. after is HWND_TOP, HWND_BOTTOM, HWND_TOPMOST,
// HWND_NOTOPMOST or a sibling to go below; topmost windows stay in their band.
void place_in_z_order(Window& w, HWND after);

enum class Area { Client, Whole };

// Where w may draw: the clip of its device contexts.
Region visible_region(Window& w, Area area);
// The pixels of w and its children that no other window covers.
Region uncovered_region(Window& w);
// The pixels that show the desktop.
Region desktop_region();
// The pixels that show each window itself: its uncovered region less its
// children, whatever the clip styles say; the desktop's under handle 0. A
// window that shows nothing may be left out.
std::map<HWND, Region> own_regions();

// True when a lies above b on the screen (they need not be siblings).
bool is_above(Window& a, Window& b);

} // namespace win16::window
