// What of the screen changed since the host last presented it, in square
// tiles. Marking is cheap enough to do per pixel; taking costs in proportion
// to the tile rows that changed, not to the size of the screen.
#pragma once

#include "gdi/geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace win16 {

class DirtyTracker {
  public:
    static constexpr int tile_shift = 5;
    static constexpr int tile_size = 1 << tile_shift;

    DirtyTracker(int width, int height);

    // (x, y) must lie on the screen.
    void mark(int x, int y) {
        int row = y >> tile_shift;
        tiles_[static_cast<size_t>(row * columns_ + (x >> tile_shift))] = 1;
        dirty_rows_[static_cast<size_t>(row)] = 1;
        any_ = true;
    }
    void mark(const Rect& r); // r is clipped to the screen
    bool any() const { return any_; }

    // The changed area, and forgets it. A run of changed tiles in a tile row
    // is one rectangle; a run that repeats in the rows below it grows down.
    // Rectangles are clipped to the screen and do not overlap. They stay
    // until the next take, which reuses their storage.
    const std::vector<Rect>& take();

  private:
    int width_;
    int height_;
    int columns_;
    int rows_;
    bool any_ = false;
    std::vector<uint8_t> tiles_;
    std::vector<uint8_t> dirty_rows_;
    std::vector<Rect> taken_;
    // Rectangles that ended in the previous tile row and may still grow down.
    std::vector<size_t> open_;
    std::vector<size_t> next_open_;
};

} // namespace win16
