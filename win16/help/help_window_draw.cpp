/*
 * Builds the scroll bar from filled rectangles and one-pixel frames in system colours. The caller
 * supplies the computed parts, and scroll_bar paints them back to front, so later pieces cover
 * earlier ones where they overlap. All painting ends in fill or frame, which ignore empty
 * rectangles.
 */
#include "help/help_window_draw.h"

#include "window/metrics.h"
#include "window/rects.h"

#include <algorithm>

namespace win16::help::draw {
namespace {

using window::sys_color;
using window::to_rect;

// The raised face of an arrow box or of the thumb, within r.
void raised_face(HDC dc, const Rect& r) {
    fill(dc, r, sys_color(COLOR_BTNFACE));
    // The light edges stop a pixel short and the dark ones start a pixel in, so the top right and
    // bottom left corners keep the face colour.
    fill(dc, {r.left, r.top, r.right - 1, r.top + 1}, sys_color(COLOR_BTNHIGHLIGHT));
    fill(dc, {r.left, r.top, r.left + 1, r.bottom - 1}, sys_color(COLOR_BTNHIGHLIGHT));
    fill(dc, {r.left + 1, r.bottom - 1, r.right, r.bottom}, sys_color(COLOR_BTNSHADOW));
    fill(dc, {r.right - 1, r.top + 1, r.right, r.bottom}, sys_color(COLOR_BTNSHADOW));
}

void sunk_face(HDC dc, const Rect& r) {
    fill(dc, r, sys_color(COLOR_BTNFACE));
    fill(dc, {r.left, r.top, r.right, r.top + 1}, sys_color(COLOR_BTNSHADOW));
    fill(dc, {r.left, r.top, r.left + 1, r.bottom}, sys_color(COLOR_BTNSHADOW));
}

Rect inside(const Rect& r) {
    return {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
}

// A solid triangle pointing up or down, centred in r.
void arrow(HDC dc, const Rect& r, bool up) {
    // A width of 14 gives 3 rows, 1, 3 and 5 pixels wide; a very narrow box still gets a single
    // dot.
    int rows = std::max(1, r.width() / 4);
    int cx = r.left + r.width() / 2;
    int top = r.top + (r.height() - rows) / 2;
    for (int i = 0; i < rows; ++i) {
        // Pointing up, the rows widen downwards; pointing down, the same rows come in reverse.
        int half = up ? i : rows - 1 - i;
        fill(dc, {cx - half, top + i, cx + half + 1, top + i + 1}, sys_color(COLOR_BTNTEXT));
    }
}

void arrow_box(HDC dc, const Rect& r, bool up, bool pushed) {
    if (r.empty())
        return;
    frame(dc, r, sys_color(COLOR_WINDOWFRAME));
    Rect face = inside(r);
    if (pushed)
        sunk_face(dc, face);
    else
        raised_face(dc, face);
    // The arrow moves with the pushed face, by one pixel each way.
    arrow(dc, pushed ? face.offset(1, 1) : face, up);
}

} // namespace

void fill(HDC dc, const Rect& r, COLORREF colour) {
    if (r.empty())
        return;
    gdi::SolidBrush brush(colour);
    RECT rc = to_rect(r);
    FillRect(dc, &rc, brush.get());
}

void frame(HDC dc, const Rect& r, COLORREF colour) {
    if (r.empty())
        return;
    gdi::SolidBrush brush(colour);
    RECT rc = to_rect(r);
    FrameRect(dc, &rc, brush.get());
}

void scroll_bar(HDC dc, const Rect& bar, const ScrollBarParts& parts, ScrollPart pushed) {
    // The track spans the bar's full width and reaches into both arrow boxes, so filling it any
    // later would wipe out their outlines.
    fill(dc, parts.track, sys_color(COLOR_SCROLLBAR));
    frame(dc, bar, sys_color(COLOR_WINDOWFRAME));
    arrow_box(dc, parts.up, true, pushed == ScrollPart::line_up);
    arrow_box(dc, parts.down, false, pushed == ScrollPart::line_down);
    // With nothing to scroll or no room, the thumb is empty and the track stays bare.
    if (!parts.thumb.empty()) {
        frame(dc, parts.thumb, sys_color(COLOR_WINDOWFRAME));
        raised_face(dc, inside(parts.thumb));
    }
}

} // namespace win16::help::draw
