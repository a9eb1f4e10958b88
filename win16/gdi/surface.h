// The virtual screen: a 32-bit framebuffer (0x00RRGGBB per pixel) that every
// window draws onto, with a record of what changed since the host last
// presented it.
//
// The pixels may belong to the host (its window surface), so the screen is
// not held twice.
#pragma once

#include "gdi/geometry.h"

#include <cstdint>
#include <vector>

namespace win16 {

// Changed areas in tiles of tile_size x tile_size pixels. Marking is cheap
// enough to do per pixel; taking gives merged rectangles and clears.
class DirtyTracker {
public:
    static constexpr int tile_shift = 5;
    static constexpr int tile_size = 1 << tile_shift;

    DirtyTracker(int width, int height);

    void mark(int x, int y) {
        tiles_[static_cast<size_t>((y >> tile_shift) * columns_ + (x >> tile_shift))] = 1;
        any_ = true;
    }
    void mark(const Rect& r); // r is clipped to the screen
    bool any() const { return any_; }
    std::vector<Rect> take(); // runs of tiles in a row become one rectangle

private:
    int width_;
    int height_;
    int columns_;
    int rows_;
    bool any_ = false;
    std::vector<uint8_t> tiles_;
};

class Surface {
public:
    // A surface that owns its pixels, all black.
    Surface(int width, int height);
    // A surface over pixels that someone else owns; pitch is in pixels.
    Surface(uint32_t* pixels, int width, int height, int pitch);

    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int pitch() const { return pitch_; }
    Rect bounds() const { return {0, 0, width_, height_}; }

    uint32_t* row(int y) { return pixels_ + static_cast<size_t>(y) * pitch_; }
    const uint32_t* row(int y) const { return pixels_ + static_cast<size_t>(y) * pitch_; }
    uint32_t pixel(int x, int y) const { return row(y)[x]; }

    // Writes that go through these are recorded as changed.
    void set_pixel(int x, int y, uint32_t colour) {
        row(y)[x] = colour;
        dirty_.mark(x, y);
    }
    void fill(const Rect& r, uint32_t colour); // r clipped to the surface
    // Copies from's pixels in source_rect so that its top-left lands on to;
    // both ends are clipped.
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
