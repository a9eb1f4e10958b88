// Where the parts of a vertical scroll bar lie, and which part a point is
// on. Rectangles are in the bar's client coordinates; neighbouring parts
// share the black line between them.
#pragma once

#include "gdi/geometry.h"

#include <optional>

namespace win16::controls {

enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };

struct ScrollRange {
    int min = 0;
    int max = 0;
    int pos = 0;
    bool has_range() const { return max > min; }
};

struct ScrollLayout {
    Rect up;    // the up arrow box, its black lines included
    Rect down;  // the down arrow box
    Rect track; // between the two boxes' inner lines; empty for a spin bar
    Rect thumb; // empty without a range or without room for it

    // The first and last y the thumb's top may take.
    int thumb_first = 0;
    int thumb_last = 0;
};

// arrow: the full height of an arrow box (SM_CYVSCROLL); thumb: that of the
// thumb (SM_CYVTHUMB). A bar shorter than two arrow boxes is all arrows,
// split in the middle. thumb_top places the thumb where a drag holds it.
ScrollLayout layout_vertical(Size bar, int arrow, int thumb, const ScrollRange& range,
                             std::optional<int> thumb_top = std::nullopt);

ScrollPart part_at(const ScrollLayout& layout, Point p);

// The position that a thumb whose top is at y stands for, rounded.
int position_at(const ScrollLayout& layout, const ScrollRange& range, int y);

} // namespace win16::controls
