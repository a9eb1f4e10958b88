/*
 * Converts between text positions and client x by measuring pieces of the shown text from first_,
 * the leftmost visible character. Changing the font or client size leaves first_ alone, so the
 * scroll position adapts only at the next reveal. Callers pass the shown text each time, and
 * positions beyond its end are clamped.
 */
#include "controls/edit_view.h"

#include <algorithm>
#include <utility>

namespace win16::controls {

EditView::EditView(Measure measure, int line_height)
    : measure_(std::move(measure)), line_height_(line_height) {}

void EditView::set_font(Measure measure, int line_height) {
    measure_ = std::move(measure);
    line_height_ = line_height;
}

void EditView::set_client(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
}

int EditView::text_top() const {
    return std::max(0, (height_ - line_height_) / 2);
}

int EditView::field_width() const {
    return std::max(0, width_ - left_margin - right_margin);
}

int EditView::x_of(std::string_view shown, size_t pos) const {
    pos = std::min(pos, shown.size());
    size_t first = std::min(first_, shown.size());
    if (pos >= first)
        return left_margin + measure_(shown.substr(first, pos - first));
    // Left of first_ the width is subtracted: with 8-pixel characters and first_ at 5, position 3
    // lies at 3 - 16 = -13.
    return left_margin - measure_(shown.substr(pos, first - pos));
}

size_t EditView::position_at(std::string_view shown, int x) const {
    // x_of grows with pos: find the first position at or right of x, then
    // take the one before it when x is nearer to that.
    size_t lo = 0, hi = shown.size();
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (x_of(shown, mid) < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo > 0 && x - x_of(shown, lo - 1) <= x_of(shown, lo) - x)
        return lo - 1;
    return lo;
}

bool EditView::fits(std::string_view shown) const {
    return measure_(shown) <= field_width();
}

// Halves the range, relying on the width shrinking as the start moves right. With 8-pixel
// characters, pos 20 and width 75, nine characters fit and the result is 11.
size_t EditView::start_within(std::string_view shown, size_t pos, int width) const {
    size_t lo = 0, hi = pos;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (measure_(shown.substr(mid, pos - mid)) <= width)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

bool EditView::reveal(std::string_view shown, size_t pos) {
    size_t before = first_;
    pos = std::min(pos, shown.size());
    // The text may have become shorter since the last call, and substr throws for a start beyond
    // the end. The old value is saved before this clamp, so the clamp alone also counts as a move.
    first_ = std::min(first_, shown.size());
    int field = field_width();
    if (fits(shown))
        first_ = 0;
    else if (pos < first_)
        first_ = start_within(shown, pos, field / 4);
    else if (measure_(shown.substr(first_, pos - first_)) > field)
        first_ = std::max(first_, start_within(shown, pos, field * 3 / 4));
    return first_ != before;
}

} // namespace win16::controls
