// What changed on a surface since the compositor was last told, as a few
// rectangles that may overlap. A compositor that draws the surface over
// others redraws what it is told: a long thin line is told as a run of
// small boxes around it, not as the box of the whole screen it spans. Past
// the most that a compositor handles well in one frame, each new rectangle
// joins the one it grows least, so the list never grows, and it allocates
// nothing.
#pragma once

#include "gdi/geometry.h"

#include <array>
#include <cstddef>
#include <span>

namespace win16::wayland {

// The smallest rectangle that holds them all; rects must not be empty.
Rect bounding_box(std::span<const Rect> rects);

class DamageList {
  public:
    static constexpr size_t most = 32;

    void add(const Rect& r);
    // The pixels of a line as gdi::draw_line sets them, inside clip: a few
    // boxes along it.
    void add_line(std::span<const Rect> clip, Point from, Point to);

    std::span<const Rect> rects() const { return {rects_.data(), count_}; }
    bool empty() const { return count_ == 0; }
    void clear() { count_ = 0; }

  private:
    std::array<Rect, most> rects_{};
    size_t count_ = 0;
};

} // namespace win16::wayland
