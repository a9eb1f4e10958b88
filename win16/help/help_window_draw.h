// Drawing what the help window draws itself, in the Windows 3.1 look: its
// vertical scroll bar, and plain fills and frames.
#pragma once

#include "gdi/geometry.h"
#include "gdi/scoped_gdi.h"
#include "help/help_window_scroll.h"

#include <windows.h>

namespace win16::help::draw {

void fill(HDC dc, const Rect& r, COLORREF colour);
void frame(HDC dc, const Rect& r, COLORREF colour);

// Arrow boxes at both ends, raised (sunk while pushed) with a black
// triangle, the track between them, and the square thumb on it.
void scroll_bar(HDC dc, const Rect& bar, const ScrollBarParts& parts, ScrollPart pushed);

} // namespace win16::help::draw
