// The monitors of an X screen, as RandR tells of them.
#pragma once

#include "gdi/geometry.h"

#include <X11/Xlib.h>

namespace win16::x11 {

// The monitor that holds the pointer (the smallest, where they overlap),
// else the primary one; the whole screen where the server tells of none.
Rect monitor_with_pointer(Display* display, Point pointer, Size screen);

} // namespace win16::x11
