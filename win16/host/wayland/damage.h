// What changed on the screen, in cells of 8 by 8 pixels: fine enough that
// a thin line's damage is little more than the line, so that a frame copies
// and shows only about what was drawn.
#pragma once

#include "gdi/geometry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace win16::wayland {

// The smallest rectangle that holds them all; rects must not be empty.
Rect bounding_box(std::span<const Rect> rects);

class Damage {
  public:
    static constexpr int cell_shift = 3;
    static constexpr int cell_size = 1 << cell_shift;

    Damage(int width, int height);

    void mark(const Rect& r); // r is clipped to the area
    bool any() const { return any_; }
    bool any_in(const Rect& r) const; // r is clipped to the area
    // The changed area, and forgets it: each run of changed cells in a cell
    // row is one rectangle, grown down while the rows below repeat it.
    // They stay until the next take, which reuses their storage.
    const std::vector<Rect>& take();

  private:
    int width_;
    int height_;
    int columns_;
    int rows_;
    bool any_ = false;
    std::vector<uint8_t> cells_;
    std::vector<uint8_t> dirty_rows_;
    std::vector<Rect> taken_;
    // Rectangles that may still grow down, from the row above and this one.
    std::vector<size_t> open_;
    std::vector<size_t> next_open_;
};

} // namespace win16::wayland
