/*
 * Draws a whole scroll bar from a finished layout, in system colours, through a canvas that wraps
 * a device context. paint_scroll_bar lays down the track, then the frames and arrow boxes, then
 * the thumb, and last inverts a held page area, each step painting over the one before. Arrow
 * faces and the thumb share the canvas's button face, and arrows are built from one-row fills. The
 * canvas keeps one brush for each colour index until it is destroyed.
 */
#include "controls/scrollbar_paint.h"

#include "window/metrics.h"
#include "window/procs.h"
#include "window/rects.h"

namespace win16::controls {

ControlCanvas::~ControlCanvas() {
    for (auto& [colour, b] : brushes_)
        DeleteObject(b);
}

// The system colour is looked up when an index is first used and kept for the canvas's life. The
// canvas owns the handle, so it must not be used after the canvas is gone.
HBRUSH ControlCanvas::brush(int colour) {
    auto it = brushes_.find(colour);
    if (it == brushes_.end())
        it = brushes_.emplace(colour, CreateSolidBrush(window::sys_color(colour))).first;
    return it->second;
}

void ControlCanvas::fill(const Rect& r, int colour) {
    if (r.empty())
        return;
    RECT rc = window::to_rect(r);
    FillRect(dc_, &rc, brush(colour));
}

// The brush stays the caller's: it never enters the map, so the destructor does not delete it.
void ControlCanvas::fill(const Rect& r, HBRUSH b) {
    if (r.empty())
        return;
    RECT rc = window::to_rect(r);
    FillRect(dc_, &rc, b);
}

void ControlCanvas::frame(const Rect& r, int colour) {
    if (r.empty())
        return;
    RECT rc = window::to_rect(r);
    FrameRect(dc_, &rc, brush(colour));
}

void ControlCanvas::button_face(const Rect& face, bool pushed) {
    fill(face, COLOR_BTNFACE);
    if (face.width() < 2 || face.height() < 2)
        return;
    if (pushed) {
        fill({face.left, face.top, face.right, face.top + 1}, COLOR_BTNSHADOW);
        fill({face.left, face.top, face.left + 1, face.bottom}, COLOR_BTNSHADOW);
        return;
    }
    // The lit lines stop one pixel short, so the top right and bottom left corners belong to the
    // shadow.
    fill({face.left, face.top, face.right - 1, face.top + 1}, COLOR_BTNHIGHLIGHT);
    fill({face.left, face.top, face.left + 1, face.bottom - 1}, COLOR_BTNHIGHLIGHT);
    fill({face.left, face.bottom - 1, face.right, face.bottom}, COLOR_BTNSHADOW);
    fill({face.right - 1, face.top, face.right, face.bottom}, COLOR_BTNSHADOW);
}

// Each row is two pixels narrower than the last, moving away from y: width 7 gives rows of 7, 5, 3
// and 1, four in all.
void ControlCanvas::triangle(int centre_x, int y, int width, bool up, int colour) {
    for (int row = 0, half = width / 2; half >= 0; ++row, --half) {
        int at = up ? y - row : y + row;
        fill({centre_x - half, at, centre_x + half + 1, at + 1}, colour);
    }
}

// The default colours go into dc before the message, so that whatever the parent sets while
// answering it stays in force.
HBRUSH parent_brush(HWND control, HDC dc, WORD type) {
    SetTextColor(dc, window::sys_color(COLOR_WINDOWTEXT));
    SetBkColor(dc, window::sys_color(COLOR_WINDOW));
    HWND parent = GetParent(control);
    if (!parent)
        return 0;
    return static_cast<HBRUSH>(
        LOWORD(window::send(parent, WM_CTLCOLOR, dc, MAKELPARAM(control, type))));
}

void paint_arrow_face(ControlCanvas& canvas, const Rect& face, Arrow arrow, bool pushed,
                      bool enabled) {
    canvas.button_face(face, pushed);
    // Inside the lit and shaded lines.
    Rect room{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
    // An odd width gives the arrow a centre column. A room 8 wide leaves 6, which becomes 5; one
    // too narrow ends below 1 and draws no arrow.
    int width = std::min(7, room.width() - 2);
    if (width % 2 == 0)
        --width;
    if (width < 1 || room.height() < 1)
        return;
    int head = width / 2 + 1;
    // With a head of 4 rows the stem needs a room at least 8 high: 8 gives a stem of 1, 10 or more
    // gives 3. A stem of 0 makes an empty rectangle below, which fill skips.
    int stem = room.height() >= head + 4 ? std::min(3, room.height() - head - 3) : 0;
    int total = head + stem;
    int cx = room.left + (room.width() - 1) / 2;
    int top = room.top + (room.height() - total) / 2;
    if (pushed)
        ++cx, ++top;
    int colour = enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW;
    int stem_half = width >= 7 ? 1 : 0;
    if (arrow == Arrow::Up) {
        canvas.triangle(cx, top + head - 1, width, true, colour);
        canvas.fill({cx - stem_half, top + head, cx + stem_half + 1, top + total}, colour);
    } else {
        canvas.fill({cx - stem_half, top, cx + stem_half + 1, top + stem}, colour);
        canvas.triangle(cx, top + stem, width, false, colour);
    }
}

void paint_scroll_bar(ControlCanvas& canvas, const ScrollLayout& l, const ScrollLook& look) {
    Rect all{l.up.left, l.up.top, l.down.right, l.down.bottom};
    if (look.track)
        canvas.fill(l.track, look.track);
    else
        canvas.fill(l.track, COLOR_SCROLLBAR);
    canvas.frame(all, COLOR_WINDOWFRAME);
    auto box = [&](const Rect& r, Arrow arrow, ScrollPart part) {
        canvas.frame(r, COLOR_WINDOWFRAME);
        Rect face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        paint_arrow_face(canvas, face, arrow, look.pushed == part, look.enabled);
    };
    box(l.up, Arrow::Up, ScrollPart::LineUp);
    box(l.down, Arrow::Down, ScrollPart::LineDown);
    if (!l.thumb.empty()) {
        canvas.frame(l.thumb, COLOR_WINDOWFRAME);
        canvas.button_face(
            {l.thumb.left + 1, l.thumb.top + 1, l.thumb.right - 1, l.thumb.bottom - 1}, false);
    }
    // A page area held down shows inverted.
    if (look.pushed == ScrollPart::PageUp || look.pushed == ScrollPart::PageDown) {
        // Inverting works on the pixels already there, so it comes after all other painting. With
        // the thumb at the top and arrow boxes 17 high, the page would run from 17 to 16, hence
        // the test for an empty one.
        Rect page = look.pushed == ScrollPart::PageUp
                        ? Rect{l.track.left + 1, l.track.top, l.track.right - 1, l.thumb.top}
                        : Rect{l.track.left + 1, l.thumb.bottom, l.track.right - 1, l.track.bottom};
        if (!page.empty()) {
            RECT rc = window::to_rect(page);
            InvertRect(canvas.dc(), &rc);
        }
    }
}

} // namespace win16::controls
