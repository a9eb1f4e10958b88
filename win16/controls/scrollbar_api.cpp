// SetScrollRange, GetScrollRange, SetScrollPos, GetScrollPos on scroll bar
// controls (SB_CTL). Windows here have no frame scroll bars, so SB_HORZ and
// SB_VERT find no bar: the setters do nothing and the getters give 0.
#include "controls/scrollbar.h"
#include "core/trace.h"

namespace {

// Null also for SB_CTL on a window that is not a scroll bar, so each function below tests the
// result before using it.
win16::controls::ScrollBar* control_bar(HWND hwnd, INT bar) {
    return bar == SB_CTL ? win16::controls::scroll_bar_of(hwnd) : nullptr;
}

} // namespace

void WINAPI SetScrollRange(HWND hwnd, INT fnBar, INT nMin, INT nMax, BOOL fRedraw) {
    win16::trace::Call call("SetScrollRange", hwnd, fnBar, nMin, nMax, fRedraw);
    if (auto* bar = control_bar(hwnd, fnBar))
        bar->set_range(nMin, nMax, fRedraw != FALSE);
}

void WINAPI GetScrollRange(HWND hwnd, INT fnBar, LPINT lpnMin, LPINT lpnMax) {
    auto* bar = control_bar(hwnd, fnBar);
    INT min = bar ? static_cast<INT>(bar->range().min) : INT{0};
    INT max = bar ? static_cast<INT>(bar->range().max) : INT{0};
    // The two lambdas keep the caller's pointers, not the values, and read through them when they
    // are run. They give the new range only if run after the stores below, and they test for null
    // because the caller may leave out either pointer, just as the stores do.
    win16::trace::Call call("GetScrollRange", hwnd, fnBar, win16::trace::Deferred{[lpnMin] {
                                return lpnMin ? std::to_string(*lpnMin) : std::string("0");
                            }},
                            win16::trace::Deferred{[lpnMax] {
                                return lpnMax ? std::to_string(*lpnMax) : std::string("0");
                            }});
    if (lpnMin)
        *lpnMin = min;
    if (lpnMax)
        *lpnMax = max;
}

INT WINAPI SetScrollPos(HWND hwnd, INT fnBar, INT nPos, BOOL fRedraw) {
    win16::trace::Call call("SetScrollPos", hwnd, fnBar, nPos, fRedraw);
    auto* bar = control_bar(hwnd, fnBar);
    // set_pos gives back the position before the change, which is what the caller receives;
    // without a bar that is 0.
    return call.result(bar ? static_cast<INT>(bar->set_pos(nPos, fRedraw != FALSE)) : INT{0});
}

INT WINAPI GetScrollPos(HWND hwnd, INT fnBar) {
    win16::trace::Call call("GetScrollPos", hwnd, fnBar);
    auto* bar = control_bar(hwnd, fnBar);
    return call.result(bar ? static_cast<INT>(bar->range().pos) : INT{0});
}
