/*
 * Shifts a dialog's rectangle into the dialog area, changing its position but not its size.
 * dialog_place answers for a rectangle about to be used, keep_in_dialog_area edits a pending
 * WINDOWPOS, and both rely on place_in_area for the shift. Screen and area are read from the
 * window state on each call.
 */
#include "dialog/placement.h"

#include "window/state.h"

#include <algorithm>

namespace win16::dialog {
namespace {

Rect screen_rect() {
    return window::state().tree.desktop().window_rect;
}

// With no host, or a host area that misses the screen, the whole screen serves instead of an empty
// area.
Rect dialog_area(const Rect& screen) {
    window::WindowSystem& s = window::state();
    Rect area = s.host ? s.host->dialog_area().intersect(screen) : screen;
    return area.empty() ? screen : area;
}

bool inside(const Rect& r, const Rect& area) {
    return r.intersect(area) == r;
}

// The smallest shift that brings r inside area, or as much of it as fits
// from the top-left.
Rect clamp_into(const Rect& r, const Rect& area) {
    // The left and top tests come second so that they win when r is too big: r from 50 to 170 in
    // an area from 0 to 100 first gets dx = -70, then -50, and ends at 0 to 120.
    int dx = 0, dy = 0;
    if (r.right > area.right)
        dx = area.right - r.right;
    if (r.left + dx < area.left)
        dx = area.left - r.left;
    if (r.bottom > area.bottom)
        dy = area.bottom - r.bottom;
    if (r.top + dy < area.top)
        dy = area.top - r.top;
    return r.offset(dx, dy);
}

} // namespace

Rect dialog_area() {
    return dialog_area(screen_rect());
}

Rect place_in_area(const Rect& r, const Rect& area, const Rect& screen) {
    if (inside(r, area))
        return r;
    // On a screen 3840 wide with an area from 0 to 1920, a dialog at 1720 to 2120 shifts by 960 -
    // 1920 and lands at 760 to 1160.
    Point screen_centre{(screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2};
    Point area_centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    return clamp_into(r.offset(area_centre.x - screen_centre.x, area_centre.y - screen_centre.y),
                      area);
}

Rect dialog_place(const Rect& r, bool owned) {
    Rect screen = screen_rect();
    Rect area = dialog_area(screen);
    if (!owned && window::on_desktop())
        return clamp_into(r.offset((area.left + area.right - r.width()) / 2 - r.left,
                                   (area.top + area.bottom - r.height()) / 2 - r.top),
                          area);
    return place_in_area(r, area, screen);
}

void keep_in_dialog_area(HWND hwnd, WINDOWPOS& pos) {
    window::Window* w = window::state().tree.find(hwnd);
    Rect screen = screen_rect();
    Rect area = dialog_area(screen);
    // One monitor: the program places its dialogs where it likes.
    if (!w || w->is_child() || (pos.flags & SWP_NOMOVE) || area == screen || window::on_desktop())
        return;
    // Under SWP_NOSIZE the cx and cy in pos are to be ignored, so the window's present size is
    // measured.
    int cx = pos.flags & SWP_NOSIZE ? w->window_rect.width() : pos.cx;
    int cy = pos.flags & SWP_NOSIZE ? w->window_rect.height() : pos.cy;
    Rect r{pos.x, pos.y, pos.x + cx, pos.y + cy};
    Rect placed = place_in_area(r, area, screen);
    pos.x = static_cast<INT>(placed.left);
    pos.y = static_cast<INT>(placed.top);
}

} // namespace win16::dialog
