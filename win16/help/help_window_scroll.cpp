/*
 * Converts between a scroll position, the bar's rectangles and the part under a point. The
 * rectangles are a snapshot of the model, so they must be computed again after its position or
 * sizes change.
 */
#include "help/help_window_scroll.h"

#include <algorithm>

namespace win16::help {

void ScrollModel::set_extent(int content, int page) {
    content_ = std::max(0, content);
    page_ = std::max(0, page);
    // Must follow both assignments, since limit() reads them: at position 80 of 100, a page grown
    // to 50 pulls it back to 50.
    pos_ = std::clamp(pos_, 0, limit());
}

bool ScrollModel::scroll_to(int pos) {
    int clamped = std::clamp(pos, 0, limit());
    if (clamped == pos_)
        return false;
    pos_ = clamped;
    return true;
}

ScrollBarParts scroll_bar_parts(const Rect& bar, const ScrollModel& model) {
    ScrollBarParts parts;
    // Arrow boxes are square; a bar too short for two shares its height.
    int arrow = std::min(bar.width(), bar.height() / 2);
    parts.up = {bar.left, bar.top, bar.right, bar.top + arrow};
    parts.down = {bar.left, bar.bottom - arrow, bar.right, bar.bottom};
    // The thumb at either end shares its outline with the arrow box's.
    int overlap = arrow > 0 ? 1 : 0;
    parts.track = {bar.left, parts.up.bottom - overlap, bar.right, parts.down.top + overlap};
    int thumb = bar.width();
    int travel = parts.track.height() - thumb;
    // scrollable() also keeps the division below from dividing by zero. A bar 16 wide and 100 high
    // has a track from 15 to 85 and a travel of 54; position 25 of 100 puts the thumb at 15 + 13 =
    // 28.
    if (travel >= 0 && model.scrollable()) {
        int top = parts.track.top +
                  static_cast<int>(static_cast<long long>(travel) * model.pos() / model.limit());
        parts.thumb = {bar.left, top, bar.right, top + thumb};
    }
    return parts;
}

ScrollPart scroll_part_at(const ScrollBarParts& parts, Point p) {
    // The boxes come before the track because they share a row of pixels with it.
    if (parts.up.contains(p))
        return ScrollPart::line_up;
    if (parts.down.contains(p))
        return ScrollPart::line_down;
    if (!parts.track.contains(p))
        return ScrollPart::none;
    if (parts.thumb.empty())
        return ScrollPart::none;
    if (parts.thumb.contains(p))
        return ScrollPart::thumb;
    return p.y < parts.thumb.top ? ScrollPart::page_up : ScrollPart::page_down;
}

int pos_for_thumb_top(const ScrollBarParts& parts, const ScrollModel& model, int top) {
    int travel = parts.track.height() - parts.thumb.height();
    if (travel <= 0 || parts.thumb.empty())
        return model.pos();
    // The way back is not exact: in a travel of 54, offset 13 gives 24 of 100, though position 25
    // put the thumb there.
    long long offset = std::clamp(top - parts.track.top, 0, travel);
    // Rounded to the nearest position.
    return static_cast<int>((offset * model.limit() + travel / 2) / travel);
}

} // namespace win16::help
