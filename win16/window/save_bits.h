// CS_SAVEBITS: when such a window is shown, the pixels under it are kept;
// when it goes away they come back, and the windows below are not asked to
// paint that part again. The kept pixels are dropped when the window moves;
// where a window below it changes place or visibility, that part of them is.
// Drawing from below is clipped out, so it leaves them as they are.
// A window that covers the whole screen keeps nothing: what it covered is
// painted again when it goes, as where kept pixels were dropped.
#pragma once

#include "gdi/region.h"
#include "window/window.h"

#include <map>

namespace win16::window {

// Keeps what the shown window w covers, before it draws anything.
void save_bits_under(Window& w);
// A window changed place or visibility between before and after (screen):
// the kept pixels of save-bits windows above it no longer hold there.
void discard_bits_over(Window& changed, const Rect& before, const Rect& after);
// w went away: puts its kept pixels back where they are exposed, and takes
// that part out of exposed (window handle -> newly shown region, 0 for the
// desktop).
void restore_bits(Window& w, std::map<HWND, Region>& exposed);

} // namespace win16::window
