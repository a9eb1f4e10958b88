// The SCROLLBAR class's window procedure.
//
// Windows 3.1 behaviour: the left button going down on an arrow or a page
// area sends that code at once and holds the capture; while the cursor
// stays on that part the code repeats, moving off pauses it and moving back
// resumes it. The thumb is dragged with SB_THUMBTRACK as its position
// changes and SB_THUMBPOSITION at the release. Every action ends with
// SB_ENDSCROLL. A bar takes the focus on a click only with WS_TABSTOP; with
// the focus, the arrow and paging keys scroll too.
#include "controls/scrollbar.h"

#include "controls/control_objects.h"
#include "controls/scrollbar_paint.h"
#include "window/metrics.h"
#include "window/procs.h"
#include "window/state.h"

namespace win16::controls {
namespace {

ControlObjects<ScrollBar>& bars() {
    static ControlObjects<ScrollBar> objects;
    return objects;
}

// The words are signed: during a capture the cursor can be above or left of the bar, and -5 read
// unsigned would be 65531.
Point point_of(LPARAM lParam) {
    return {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

// Callers rule out None and Thumb first, so the default is not reached from a press or a repeat.
WPARAM code_of(ScrollPart part) {
    switch (part) {
    case ScrollPart::LineUp: return SB_LINEUP;
    case ScrollPart::LineDown: return SB_LINEDOWN;
    case ScrollPart::PageUp: return SB_PAGEUP;
    case ScrollPart::PageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

LRESULT CALLBACK scroll_bar_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        bars().add(hwnd, std::make_shared<ScrollBar>(hwnd));
    // This shared pointer keeps the bar alive until handle returns, even if the parent destroys
    // the window during a notification and the nested WM_NCDESTROY removes the entry. Messages
    // that come before WM_NCCREATE find no bar and take the default path.
    std::shared_ptr<ScrollBar> bar = bars().find(hwnd);
    if (!bar)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = bar->handle(message, wParam, lParam);
    if (message == WM_NCDESTROY)
        bars().remove(hwnd, bar.get());
    return result;
}

} // namespace

// Null when the window has no bar. The pointer does not own the bar, so it must not be kept across
// anything that may destroy the window.
ScrollBar* scroll_bar_of(HWND hwnd) {
    return bars().find(hwnd).get();
}

void ScrollBar::set_range(int min, int max, bool redraw_now) {
    range_.min = min;
    range_.max = max;
    // A range may run downwards, and std::clamp needs its bounds in order: for 100 to 0, a
    // position of 120 becomes 100. The parent is not notified.
    range_.pos = std::clamp(range_.pos, std::min(min, max), std::max(min, max));
    if (redraw_now)
        redraw();
}

int ScrollBar::set_pos(int pos, bool redraw_now) {
    int old = range_.pos;
    range_.pos =
        std::clamp(pos, std::min(range_.min, range_.max), std::max(range_.min, range_.max));
    // Compares after clamping: at 100 in a range of 0 to 100, asking for 150 changes nothing and
    // draws nothing.
    if (redraw_now && range_.pos != old)
        redraw();
    return old;
}

ScrollLayout ScrollBar::layout() const {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    std::optional<int> dragged;
    // A drag leaves range_.pos to the parent, so the thumb is placed by drag_top_ until the
    // release; otherwise it would stay put unless the parent kept updating the position.
    if (pressed_ == ScrollPart::Thumb)
        dragged = drag_top_;
    return layout_vertical({rc.right, rc.bottom}, window::metric(SM_CYVSCROLL),
                           window::metric(SM_CYVTHUMB), range_, dragged);
}

void ScrollBar::redraw() {
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void ScrollBar::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    {
        // The inner block ends the canvas before EndPaint gives up the dc it draws on.
        ControlCanvas canvas(dc);
        ScrollLook look;
        look.pushed = over_ && pressed_ != ScrollPart::Thumb ? pressed_ : ScrollPart::None;
        look.enabled = IsWindowEnabled(hwnd_) != FALSE;
        look.track = parent_brush(hwnd_, dc, CTLCOLOR_SCROLLBAR);
        paint_scroll_bar(canvas, layout(), look);
    }
    EndPaint(hwnd_, &ps);
}

// Runs the parent's code, which may destroy this bar. False means it did, and the caller must then
// leave the window alone. The position travels in the low word, so only its low 16 bits arrive.
bool ScrollBar::notify(WPARAM code, int pos) {
    HWND parent = GetParent(hwnd_);
    if (parent)
        window::send(parent, WM_VSCROLL, code, MAKELPARAM(pos, hwnd_));
    return !destroyed_;
}

void ScrollBar::button_down(Point p) {
    if (pressed_ != ScrollPart::None)
        return;
    if (GetWindowLong(hwnd_, GWL_STYLE) & WS_TABSTOP) {
        // Moving the focus runs other windows' code, which may destroy the bar before the press is
        // even recorded.
        SetFocus(hwnd_);
        if (destroyed_)
            return;
    }
    ScrollLayout l = layout();
    ScrollPart part = part_at(l, p);
    if (part == ScrollPart::None)
        return;
    pressed_ = part;
    over_ = true;
    cursor_ = p;
    SetCapture(hwnd_);
    redraw();
    if (part == ScrollPart::Thumb) {
        // Remembers where the thumb was gripped so that it does not jump to the cursor: with its
        // top at 40 and a press at 46 the offset is 6, and moving to 60 puts the top at 54, within
        // the track's limits.
        drag_offset_ = p.y - l.thumb.top;
        drag_top_ = l.thumb.top;
        drag_pos_ = range_.pos;
        return;
    }
    repeating_ = false;
    // The timer is set before the parent hears the first code; afterwards the window may be gone,
    // so notify comes last.
    window::state().timers.set(hwnd_, repeat_timer, first_repeat_ms, nullptr, window::now_ms());
    notify(code_of(part));
}

void ScrollBar::mouse_moved(Point p) {
    // Something else took the capture, so the release may never arrive here. The action ends as
    // cancelled, and a dragged thumb sends no SB_THUMBPOSITION.
    if (GetCapture() != hwnd_) {
        end_tracking(End::Cancelled);
        return;
    }
    cursor_ = p;
    if (pressed_ == ScrollPart::Thumb) {
        ScrollLayout l = layout();
        int top = std::clamp(p.y - drag_offset_, l.thumb_first, l.thumb_last);
        if (top == drag_top_)
            return;
        drag_top_ = top;
        redraw();
        int pos = position_at(l, range_, top);
        // Several pixels can stand for one position. The thumb follows each of them, but the
        // parent hears only of a new position.
        if (pos != drag_pos_) {
            drag_pos_ = pos;
            notify(SB_THUMBTRACK, pos);
        }
        return;
    }
    bool over = part_at(layout(), p) == pressed_;
    if (over != over_) {
        over_ = over;
        redraw();
    }
}

void ScrollBar::repeat() {
    // A tick can still arrive when no repeating part is pressed; it only stops the timer.
    if (pressed_ == ScrollPart::None || pressed_ == ScrollPart::Thumb) {
        window::state().timers.kill(hwnd_, repeat_timer);
        return;
    }
    if (GetCapture() != hwnd_) {
        end_tracking(End::Cancelled);
        return;
    }
    // The first tick replaces the initial delay with the repeat interval; later ticks leave the
    // timer as it is.
    if (!repeating_) {
        repeating_ = true;
        window::state().timers.set(hwnd_, repeat_timer, repeat_ms, nullptr, window::now_ms());
    }
    // A page area shrinks as the thumb comes towards the cursor.
    bool over = part_at(layout(), cursor_) == pressed_;
    if (over != over_) {
        over_ = over;
        redraw();
    }
    // While the cursor is off the part the timer keeps running silently, so coming back resumes
    // the scrolling at the next tick.
    if (over_)
        notify(code_of(pressed_));
}

// The pressed part is cleared before the capture is released and the parent is told, so a nested
// call returns at once and SB_ENDSCROLL is not sent twice. A released thumb sends its final
// position first; if that destroys the bar, SB_ENDSCROLL is dropped.
void ScrollBar::end_tracking(End how) {
    if (pressed_ == ScrollPart::None)
        return;
    ScrollPart was = pressed_;
    pressed_ = ScrollPart::None;
    over_ = false;
    window::state().timers.kill(hwnd_, repeat_timer);
    if (GetCapture() == hwnd_)
        ReleaseCapture();
    redraw();
    if (was == ScrollPart::Thumb && how == End::Released && !notify(SB_THUMBPOSITION, drag_pos_))
        return;
    notify(SB_ENDSCROLL);
}

void ScrollBar::key_down(WPARAM vk) {
    WPARAM code;
    switch (vk) {
    case VK_UP: code = SB_LINEUP; break;
    case VK_DOWN: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return;
    }
    // Set before the parent runs. A key held down sends its code again with each WM_KEYDOWN, and a
    // single SB_ENDSCROLL follows at WM_KEYUP.
    key_held_ = true;
    notify(code);
}

LRESULT ScrollBar::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // Horizontal bars are not made.
        return (GetWindowLong(hwnd_, GWL_STYLE) & SBS_VERT) ? 0 : -1;
    case WM_PAINT: paint(); return 0;
    // Claims the background as erased, leaving all the drawing to WM_PAINT.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: redraw(); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: button_down(point_of(lParam)); return 0;
    case WM_MOUSEMOVE:
        if (pressed_ != ScrollPart::None)
            mouse_moved(point_of(lParam));
        return 0;
    case WM_LBUTTONUP: end_tracking(End::Released); return 0;
    case WM_TIMER:
        if (wParam == repeat_timer)
            repeat();
        return 0;
    case WM_KEYDOWN: key_down(wParam); return 0;
    case WM_KEYUP:
        if (key_held_) {
            key_held_ = false;
            notify(SB_ENDSCROLL);
        }
        return 0;
    case WM_CANCELMODE: end_tracking(End::Cancelled); return 0;
    case WM_ENABLE:
        if (!wParam)
            end_tracking(End::Cancelled);
        redraw();
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    // Recorded here so that a notify still waiting further up the stack returns false. The default
    // procedure still gets the message, and scroll_bar_proc then drops the bar.
    case WM_NCDESTROY: destroyed_ = true; break;
    default: break;
    }
    return DefWindowProc(hwnd_, message, wParam, lParam);
}

void register_scrollbar_class() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = scroll_bar_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "SCROLLBAR";
    window::mark_layer_proc(scroll_bar_proc);
    RegisterClass(&wc);
}

} // namespace win16::controls
