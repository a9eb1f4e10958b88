// The virtual screen: a 32-bit framebuffer (0x00RRGGBB per pixel) that every
// window draws onto, with a record of what changed since the host last
// presented it.
//
// The pixels may belong to the host (its window surface), so the screen is
// not held twice.
#pragma once

#include "gdi/dirty_tracker.h"
#include "gdi/geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace win16 {

class Surface {
  public:
    // A surface that owns its pixels, all black.
    Surface(int width, int height);
    // A surface over pixels that someone else owns; pitch is in pixels and at
    // least the width. The pixels must outlive the surface.
    Surface(uint32_t* pixels, int width, int height, int pitch);

    // Over pixels that someone else owns: the screen is now there (the same
    // size and pitch).
    void move_pixels(uint32_t* pixels) { pixels_ = pixels; }

    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int pitch() const { return pitch_; }
    Rect bounds() const { return {0, 0, width_, height_}; }

    // Direct access writes nothing to the dirty record; whoever writes
    // through row() marks what it changed.
    uint32_t* row(int y) { return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(pitch_); }
    const uint32_t* row(int y) const {
        return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(pitch_);
    }
    uint32_t pixel(int x, int y) const { return row(y)[x]; }

    // Writes that go through these are recorded as changed.
    void set_pixel(int x, int y, uint32_t colour) {
        row(y)[x] = colour;
        dirty_.mark(x, y);
    }
    void fill(const Rect& r, uint32_t colour); // r clipped to the surface
    // Copies from's pixels in source_rect so that its top-left lands on to;
    // both ends are clipped. from may be this surface, overlapping or not.
    void blit(const Surface& from, const Rect& source_rect, Point to);

    DirtyTracker& dirty() { return dirty_; }

  private:
    std::vector<uint32_t> owned_;
    uint32_t* pixels_;
    int width_;
    int height_;
    int pitch_;
    DirtyTracker dirty_;
};

} // namespace win16
