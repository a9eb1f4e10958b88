// A set of pixels as non-overlapping rectangles: the visible part of a
// window, the clip of a device context, an update region.
#pragma once

#include "gdi/geometry.h"

#include <vector>

namespace win16 {

class Region {
public:
    Region() = default;
    explicit Region(const Rect& r);

    bool empty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    Rect bounds() const;
    bool contains(Point p) const;

    void add(const Rect& r);       // union
    void subtract(const Rect& r);
    void intersect(const Rect& r);
    void intersect(const Region& other);
    void offset(int dx, int dy);

private:
    std::vector<Rect> rects_;
};

} // namespace win16
