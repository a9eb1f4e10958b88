/*
 * Small wrappers around window calls for painting controls: one settles text colours and
 * background brush with the parent, the others return caption and client rectangle by value.
 */
#include "controls/button_static_drawing.h"

#include <algorithm>

namespace win16::controls {

ControlColours::ControlColours(HWND control, HDC dc, WORD type) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    LRESULT answer = SendMessage(GetParent(control), WM_CTLCOLOR, dc, MAKELPARAM(control, type));
    parent_brush_ = static_cast<HBRUSH>(LOWORD(answer));
    if (!parent_brush_)
        own_.emplace(GetSysColor(COLOR_WINDOW));
}

std::string window_text(HWND hwnd) {
    // One byte more than the length, for the zero GetWindowText writes at the end; the second
    // resize drops it again.
    std::string text(static_cast<size_t>(std::max<INT>(0, GetWindowTextLength(hwnd))) + 1, '\0');
    INT length = GetWindowText(hwnd, text.data(), static_cast<INT>(text.size()));
    text.resize(static_cast<size_t>(std::max<INT>(0, length)));
    return text;
}

RECT client_rect(HWND hwnd) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return rc;
}

void repaint_now(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

} // namespace win16::controls
