/*
 * Records changes to the screen as flags on square tiles and turns them into rectangles on demand.
 * mark sets the tile flags, the flag of each tile row touched and any_; take skips rows whose flag
 * is clear, resets the flags as it reads them and joins equal runs of neighbouring rows. Its
 * buffers are members reused by each take, so a result lasts only until the next one.
 */
#include "gdi/dirty_tracker.h"

#include <algorithm>
#include <cstring>

namespace win16 {

// Sizes round up to whole tiles: a width of 100 gives (100 + 31) >> 5 = 4 columns, the last
// covering only 4 pixels.
DirtyTracker::DirtyTracker(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      columns_((width_ + tile_size - 1) >> tile_shift),
      rows_((height_ + tile_size - 1) >> tile_shift),
      tiles_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_)),
      dirty_rows_(static_cast<size_t>(rows_)) {
    // A row holds at most one run for every other tile: taking never has
    // to grow these (a tick allocates nothing).
    const auto runs = static_cast<size_t>(columns_ / 2 + 1);
    open_.reserve(runs);
    next_open_.reserve(runs);
    taken_.reserve(runs * static_cast<size_t>(rows_));
}

void DirtyTracker::mark(const Rect& r) {
    Rect c = r.intersect({0, 0, width_, height_});
    if (c.empty())
        return;
    int first_column = c.left >> tile_shift;
    // Right and bottom are exclusive, hence the - 1: a right edge of 32 stays in column 0, while
    // 33 reaches column 1.
    int last_column = (c.right - 1) >> tile_shift;
    for (int row = c.top >> tile_shift; row <= (c.bottom - 1) >> tile_shift; ++row) {
        uint8_t* tiles = &tiles_[static_cast<size_t>(row * columns_)];
        // The flag must be exactly 1, the byte that take searches for with memchr.
        std::memset(tiles + first_column, 1, static_cast<size_t>(last_column - first_column + 1));
        dirty_rows_[static_cast<size_t>(row)] = 1;
    }
    any_ = true;
}

const std::vector<Rect>& DirtyTracker::take() {
    std::vector<Rect>& result = taken_;
    std::vector<size_t>& open = open_;
    std::vector<size_t>& next_open = next_open_;
    // Cleared before any_ is tested, so a take with nothing marked returns no rectangles rather
    // than the previous ones.
    result.clear();
    open.clear();
    if (!any_)
        return result;
    for (int row = 0; row < rows_; ++row) {
        next_open.clear();
        if (dirty_rows_[static_cast<size_t>(row)]) {
            dirty_rows_[static_cast<size_t>(row)] = 0;
            uint8_t* tiles = &tiles_[static_cast<size_t>(row * columns_)];
            int top = row << tile_shift;
            int bottom = std::min(top + tile_size, height_);
            size_t candidate = 0;
            for (int column = 0; column < columns_;) {
                // Most of a row is clean: skip to its next changed tile.
                const void* next =
                    std::memchr(tiles + column, 1, static_cast<size_t>(columns_ - column));
                if (!next)
                    break;
                column = static_cast<int>(static_cast<const uint8_t*>(next) - tiles);
                int start = column;
                while (column < columns_ && tiles[column])
                    tiles[column++] = 0;
                int left = start << tile_shift;
                int right = std::min(column << tile_shift, width_);
                // The runs of the row above are in left-to-right order too.
                while (candidate < open.size() && result[open[candidate]].left < left)
                    ++candidate;
                if (candidate < open.size() && result[open[candidate]].left == left &&
                    result[open[candidate]].right == right) {
                    // Only a run with the same left and right edges extends a rectangle. Tiles 0
                    // to 1 in rows 0 and 1 give {0, 0, 64, 64}; tiles 0 to 2 in row 2 then start
                    // {0, 64, 96, 96}.
                    result[open[candidate]].bottom = bottom;
                    next_open.push_back(open[candidate]);
                } else {
                    next_open.push_back(result.size());
                    result.push_back({left, top, right, bottom});
                }
            }
        }
        // A clean row leaves next_open empty, so no rectangle can grow across a gap.
        open.swap(next_open);
    }
    any_ = false;
    return result;
}

} // namespace win16
