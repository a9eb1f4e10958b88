#include "controls/scrollbar_layout.h"

namespace win16::controls {
namespace {

// a * b / c rounded to the nearest, for non-negative values and c > 0.
int scale(int a, int b, int c) {
    return static_cast<int>((2LL * a * b + c) / (2LL * c));
}

} // namespace

ScrollLayout layout_vertical(Size bar, int arrow, int thumb, const ScrollRange& range,
                             std::optional<int> thumb_top) {
    ScrollLayout l;
    int w = bar.width;
    int h = bar.height;
    if (h < 2 * arrow) {
        // A spin bar: the two boxes meet on the middle line.
        int middle = (h - 1) / 2;
        l.up = {0, 0, w, middle + 1};
        l.down = {0, middle, w, h};
        return l;
    }
    l.up = {0, 0, w, arrow};
    l.down = {0, h - arrow, w, h};
    l.track = {0, arrow, w, h - arrow};
    // The thumb's own lines may lie on those of the boxes at either end.
    l.thumb_first = arrow - 1;
    l.thumb_last = h - arrow + 1 - thumb;
    if (!range.has_range() || l.thumb_last < l.thumb_first)
        return l;
    int top = l.thumb_first;
    if (thumb_top) {
        top = std::clamp(*thumb_top, l.thumb_first, l.thumb_last);
    } else {
        int pos = std::clamp(range.pos, range.min, range.max);
        top += scale(pos - range.min, l.thumb_last - l.thumb_first, range.max - range.min);
    }
    l.thumb = {0, top, w, top + thumb};
    return l;
}

ScrollPart part_at(const ScrollLayout& l, Point p) {
    if (p.x < l.up.left || p.x >= l.up.right)
        return ScrollPart::None;
    if (!l.thumb.empty() && l.thumb.contains(p))
        return ScrollPart::Thumb;
    if (l.track.empty()) {
        // Spin bar: the middle line belongs to the upper box.
        if (p.y >= 0 && p.y < l.up.bottom)
            return ScrollPart::LineUp;
        if (p.y >= l.up.bottom && p.y < l.down.bottom)
            return ScrollPart::LineDown;
        return ScrollPart::None;
    }
    if (l.up.contains(p))
        return ScrollPart::LineUp;
    if (l.down.contains(p))
        return ScrollPart::LineDown;
    if (!l.track.contains(p) || l.thumb.empty())
        return ScrollPart::None;
    return p.y < l.thumb.top ? ScrollPart::PageUp : ScrollPart::PageDown;
}

int position_at(const ScrollLayout& l, const ScrollRange& range, int y) {
    int travel = l.thumb_last - l.thumb_first;
    if (!range.has_range() || travel <= 0)
        return range.min;
    int offset = std::clamp(y, l.thumb_first, l.thumb_last) - l.thumb_first;
    return range.min + scale(offset, range.max - range.min, travel);
}

} // namespace win16::controls
