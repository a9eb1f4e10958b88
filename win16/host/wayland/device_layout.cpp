/*
 * Turns the outputs' logical areas into areas in pixels, with one result for each output at the
 * same index. With one scale the layout is kept and multiplied; otherwise the outputs are put in a
 * row. No outputs give an empty list.
 */
#include "host/wayland/device_layout.h"

#include <algorithm>
#include <numeric>

namespace win16::wayland {

std::vector<Rect> device_layout(std::span<const LogicalOutput> outputs) {
    std::vector<Rect> areas;
    if (outputs.empty())
        return areas;
    auto scaled_size = [](const LogicalOutput& o) {
        return Size{o.area.width() * o.scale, o.area.height() * o.scale};
    };
    bool one_scale = std::ranges::all_of(
        outputs, [&](const LogicalOutput& o) { return o.scale == outputs.front().scale; });
    if (one_scale) {
        int left = outputs.front().area.left, top = outputs.front().area.top;
        for (const LogicalOutput& o : outputs)
            left = std::min(left, o.area.left), top = std::min(top, o.area.top);
        const int s = outputs.front().scale;
        for (const LogicalOutput& o : outputs) {
            Size size = scaled_size(o);
            // Distances from the layout's top left are scaled too: at scale 2, an output 1920 to
            // the right of the leftmost starts at 3840.
            Point at{(o.area.left - left) * s, (o.area.top - top) * s};
            areas.push_back({at.x, at.y, at.x + size.width, at.y + size.height});
        }
        return areas;
    }
    std::vector<size_t> order(outputs.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&](size_t a, size_t b) {
        const Rect &p = outputs[a].area, &q = outputs[b].area;
        return p.left != q.left ? p.left < q.left : p.top < q.top;
    });
    areas.resize(outputs.size());
    int left = 0;
    for (size_t i : order) {
        Size size = scaled_size(outputs[i]);
        // Sorting indices lets the result keep the caller's order. Widths 1920 at scale 2 and 1280
        // at scale 1 give 0 to 3840 and 3840 to 5120, both with their top at 0.
        areas[i] = {left, 0, left + size.width, size.height};
        left += size.width;
    }
    return areas;
}

} // namespace win16::wayland
