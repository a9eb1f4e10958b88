// The host's screen took another size (the X screen grew, the window given
// to draw in was resized). The desktop window is the screen; a top-level
// window that covered the whole old screen, as a running saver's does,
// covers the new one; what comes into view is painted.
#pragma once

#include "gdi/geometry.h"

namespace win16::window {

void screen_resized(const Rect& screen);

} // namespace win16::window
