/*
 * Collects changed areas of a picture on a grid of cells and hands them back as few, larger
 * rectangles. mark() sets the cells an area touches, any_in() asks about them, and take() joins
 * them into rectangles and clears the grid. A flag for each row and one for the whole grid let
 * take() pass over what is clean.
 */
#include "host/wayland/damage.h"

#include <algorithm>
#include <cstring>

namespace win16::wayland {

// The span must not be empty. Starting from the first rectangle keeps (0, 0) out of the box.
Rect bounding_box(std::span<const Rect> rects) {
    Rect box = rects.front();
    for (const Rect& r : rects)
        box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
               std::max(box.bottom, r.bottom)};
    return box;
}

// Rounds up so that a partial cell at the edge counts: with 16-pixel cells, a width of 100 gives 7
// columns, the last one 4 pixels wide.
Damage::Damage(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      columns_((width_ + cell_size - 1) >> cell_shift),
      rows_((height_ + cell_size - 1) >> cell_shift),
      cells_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_)),
      dirty_rows_(static_cast<size_t>(rows_)) {}

void Damage::mark(const Rect& r) {
    Rect c = r.intersect({0, 0, width_, height_});
    if (c.empty())
        return;
    int first = c.left >> cell_shift;
    // Right and bottom are exclusive: with 16-pixel cells, a right edge of 32 ends in column 1,
    // not 2.
    int last = (c.right - 1) >> cell_shift;
    for (int row = c.top >> cell_shift; row <= (c.bottom - 1) >> cell_shift; ++row) {
        std::memset(&cells_[static_cast<size_t>(row * columns_ + first)], 1,
                    static_cast<size_t>(last - first + 1));
        dirty_rows_[static_cast<size_t>(row)] = 1;
    }
    any_ = true;
}

// Answers by whole cells, so it can be true for pixels near a marked area that were not marked
// themselves.
bool Damage::any_in(const Rect& r) const {
    Rect c = r.intersect({0, 0, width_, height_});
    if (!any_ || c.empty())
        return false;
    int first = c.left >> cell_shift;
    int last = (c.right - 1) >> cell_shift;
    for (int row = c.top >> cell_shift; row <= (c.bottom - 1) >> cell_shift; ++row)
        for (int column = first; column <= last; ++column)
            if (cells_[static_cast<size_t>(row * columns_ + column)])
                return true;
    return false;
}

// The result is good until the next take(), which refills the same vector. With 16-pixel cells,
// marking {0, 0, 20, 40} on a large enough grid gives {0, 0, 32, 48}: three rows with equal runs,
// joined into one.
const std::vector<Rect>& Damage::take() {
    std::vector<Rect>& result = taken_;
    std::vector<size_t>& open = open_;
    std::vector<size_t>& next_open = next_open_;
    result.clear();
    open.clear();
    if (!any_)
        return result;
    for (int row = 0; row < rows_; ++row) {
        next_open.clear();
        if (dirty_rows_[static_cast<size_t>(row)]) {
            dirty_rows_[static_cast<size_t>(row)] = 0;
            uint8_t* cells = &cells_[static_cast<size_t>(row * columns_)];
            int top = row << cell_shift;
            int bottom = std::min(top + cell_size, height_);
            size_t candidate = 0;
            for (int column = 0; column < columns_;) {
                // Most of a row is clean: skip to its next changed cell.
                const void* next =
                    std::memchr(cells + column, 1, static_cast<size_t>(columns_ - column));
                if (!next)
                    break;
                column = static_cast<int>(static_cast<const uint8_t*>(next) - cells);
                int start = column;
                while (column < columns_ && cells[column])
                    cells[column++] = 0;
                int left = start << cell_shift;
                int right = std::min(column << cell_shift, width_);
                // Open rectangles and runs both go from left to right, so candidate never has to
                // step back within a row.
                while (candidate < open.size() && result[open[candidate]].left < left)
                    ++candidate;
                if (candidate < open.size() && result[open[candidate]].left == left &&
                    result[open[candidate]].right == right) {
                    result[open[candidate]].bottom = bottom;
                    next_open.push_back(open[candidate]);
                } else {
                    next_open.push_back(result.size());
                    result.push_back({left, top, right, bottom});
                }
            }
        }
        // A clean row leaves next_open empty, which closes the rectangles above it; none is
        // stretched over a gap.
        open.swap(next_open);
    }
    any_ = false;
    return result;
}

} // namespace win16::wayland
