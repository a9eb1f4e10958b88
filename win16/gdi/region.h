// A set of pixels as non-overlapping rectangles: the visible part of a
// window, the clip of a device context, an update region.
//
// The rectangles are kept in one canonical form (horizontal bands from top
// to bottom, spans within a band from left to right, touching spans and
// equal neighbouring bands merged), so two regions that cover the same
// pixels compare equal.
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

    void add(const Rect& r); // union
    void add(const Region& other);
    void subtract(const Rect& r);
    void subtract(const Region& other);
    void intersect(const Rect& r);
    void intersect(const Region& other);
    void offset(int dx, int dy);

    bool operator==(const Region&) const = default;

  private:
    enum class Op { Union, Subtract, Intersect };
    void combine(const std::vector<Rect>& other, Op op);

    std::vector<Rect> rects_;
};

} // namespace win16
