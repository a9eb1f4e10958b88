#include "host/wayland/damage_list.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace win16::wayland {
namespace {

// A frame of the saver erases three lines and draws three: six lines of at
// most four boxes each stay within the list.
constexpr int most_boxes_per_line = 4;
// A line's own box is as wide across as its shorter side. One no wider
// than this stays one box: narrower pieces would not save the compositor
// enough to be worth a request each.
constexpr int narrowest_piece = 64;

Rect joined(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

int64_t area(const Rect& r) {
    return int64_t{r.width()} * r.height();
}

bool holds(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

} // namespace

Rect bounding_box(std::span<const Rect> rects) {
    Rect box = rects.front();
    for (const Rect& r : rects)
        box = joined(box, r);
    return box;
}

void DamageList::add(const Rect& r) {
    if (r.empty())
        return;
    for (size_t i = 0; i < count_; ++i)
        if (holds(rects_[i], r))
            return;
    if (count_ < most) {
        rects_[count_++] = r;
        return;
    }
    size_t best = 0;
    int64_t least = INT64_MAX;
    for (size_t i = 0; i < count_; ++i)
        if (int64_t growth = area(joined(rects_[i], r)) - area(rects_[i]); growth < least)
            least = growth, best = i;
    rects_[best] = joined(rects_[best], r);
}

void DamageList::add_line(std::span<const Rect> clip, Point from, Point to) {
    int dx = to.x - from.x, dy = to.y - from.y;
    int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0)
        return;
    int across = std::min(std::abs(dx), std::abs(dy));
    int pieces =
        std::clamp((across + narrowest_piece - 1) / narrowest_piece, 1, most_boxes_per_line);
    for (int i = 0; i < pieces; ++i) {
        int64_t s = int64_t{steps} * i / pieces, e = int64_t{steps} * (i + 1) / pieces;
        // The points at steps s and e, as the walk rounds them give or take
        // a pixel: a box a pixel wider on each side holds the piece.
        Point a{from.x + static_cast<int>(dx * s / steps),
                from.y + static_cast<int>(dy * s / steps)};
        Point b{from.x + static_cast<int>(dx * e / steps),
                from.y + static_cast<int>(dy * e / steps)};
        Rect box{std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1, std::max(a.x, b.x) + 2,
                 std::max(a.y, b.y) + 2};
        for (const Rect& c : clip)
            add(box.intersect(c));
    }
}

} // namespace win16::wayland
