// Vertical scrolling of the help window's text, and the scroll bar that the
// window draws for it in its own client area, in the Windows 3.1 shape: an
// arrow box at each end and a square thumb that travels between them.
#pragma once

#include "gdi/geometry.h"

namespace win16::help {

// How far down the content the view stands: 0 to content - page.
class ScrollModel {
  public:
    // New sizes keep the position within the new limit.
    void set_extent(int content, int page);
    // Both clamp to the limits; true when the position moved.
    bool scroll_to(int pos);
    bool scroll_by(int delta) { return scroll_to(pos_ + delta); }

    int pos() const { return pos_; }
    int page() const { return page_; }
    int limit() const { return content_ > page_ ? content_ - page_ : 0; }
    bool scrollable() const { return limit() > 0; }

  private:
    int content_ = 0;
    int page_ = 0;
    int pos_ = 0;
};

struct ScrollBarParts {
    Rect up;    // the arrow box at the top
    Rect down;  // ... at the bottom
    Rect track; // between them
    Rect thumb; // within the track; empty when there is no room for it
};

enum class ScrollPart { none, line_up, line_down, page_up, page_down, thumb };

ScrollBarParts scroll_bar_parts(const Rect& bar, const ScrollModel& model);
ScrollPart scroll_part_at(const ScrollBarParts& parts, Point p);
// The position that puts the thumb's top nearest to `top`.
int pos_for_thumb_top(const ScrollBarParts& parts, const ScrollModel& model, int top);

} // namespace win16::help
