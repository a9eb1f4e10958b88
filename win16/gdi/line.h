// One-pixel lines as LineTo draws them.
//
// The pixels of a segment depend only on its two end points, not on the
// direction it is drawn in: the segment is walked along its major axis from
// the lower to the higher end, and the minor coordinate is the exact one
// rounded half up (in steps along the minor axis away from the start). So a
// line drawn in colour and drawn again in black leaves nothing, whichever
// way either was drawn. The end point that LineTo moves to is not set, as in
// Windows 3.1.
//
// Clipping computes the walk's state where it enters each clip rectangle, so
// the cost is in the pixels set, not in the length of the line.
#pragma once

#include "gdi/geometry.h"
#include "gdi/surface.h"

#include <cstdint>
#include <span>

namespace win16::gdi {

// Sets the pixels of the segment from `from` to `to` (without `to`) that lie
// in the clip rectangles, which must not overlap and must lie on the surface.
void draw_line(Surface& surface, std::span<const Rect> clip, Point from, Point to, uint32_t colour);

} // namespace win16::gdi
