/*
 * Solid fills and pixel copies on a framebuffer, whether the surface owns its pixels or borrows
 * them. Both operations clip first and return early when nothing is left, then write row by row
 * and mark the clipped rectangle as dirty.
 */
#include "gdi/surface.h"

#include <algorithm>
#include <cstring>

namespace win16 {

// Relies on the declaration order of the members: owned_ is built before pixels_ points into it,
// and width_ before pitch_ copies it.
Surface::Surface(int width, int height)
    : owned_(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0))),
      pixels_(owned_.data()), width_(std::max(width, 0)), height_(std::max(height, 0)),
      pitch_(width_), dirty_(width_, height_) {}

Surface::Surface(uint32_t* pixels, int width, int height, int pitch)
    : pixels_(pixels), width_(std::max(width, 0)), height_(std::max(height, 0)),
      pitch_(std::max(pitch, width_)), dirty_(width_, height_) {}

void Surface::fill(const Rect& r, uint32_t colour) {
    Rect c = r.intersect(bounds());
    if (c.empty())
        return;
    for (int y = c.top; y < c.bottom; ++y)
        std::fill_n(row(y) + c.left, c.width(), colour);
    dirty_.mark(c);
}

void Surface::blit(const Surface& from, const Rect& source_rect, Point to) {
    Rect source = source_rect.intersect(from.bounds());
    // Where the clipped source lands, then clipped to this surface.
    Rect target =
        source.offset(to.x - source_rect.left, to.y - source_rect.top).intersect(bounds());
    if (target.empty())
        return;
    // The shift comes from the unclipped corner, so clipping cannot skew the copy. With source
    // left 10 and to.x -5, dx is -15, and target column 0 reads source column 15.
    int dx = to.x - source_rect.left;
    int dy = to.y - source_rect.top;
    auto width = static_cast<size_t>(target.width());
    auto copy_row = [&](int y) {
        std::memmove(row(y) + target.left, from.row(y - dy) + (target.left - dx),
                     width * sizeof(uint32_t));
    };
    // Within one surface, rows moving down are copied from the bottom up.
    if (&from == this && dy > 0)
        for (int y = target.bottom - 1; y >= target.top; --y)
            copy_row(y);
    else
        for (int y = target.top; y < target.bottom; ++y)
            copy_row(y);
    dirty_.mark(target);
}

} // namespace win16
