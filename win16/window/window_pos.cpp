// SetWindowPos, ShowWindow, MoveWindow and the window geometry calls.
#include "window/window_pos.h"

#include "core/trace.h"
#include "window/activation.h"
#include "window/layout.h"
#include "window/paint.h"
#include "window/procs.h"
#include "window/rects.h"
#include "window/save_bits.h"
#include "window/state.h"
#include "window/zorder.h"

namespace win16::window {
namespace {

// Puts w at its new place; its descendants move with its client area.
void move_to(Window& w, const Rect& window, const Rect& client) {
    // All rectangles are in screen coordinates, so a moved client area must carry every window
    // below it along. If its corner goes from (10, 30) to (15, 30), dx is 5 and dy 0. The shift
    // has to be taken before client_rect is overwritten; a change of size alone gives no shift.
    int dx = client.left - w.client_rect.left;
    int dy = client.top - w.client_rect.top;
    w.window_rect = window;
    w.client_rect = client;
    if (dx || dy)
        state().tree.walk(w, [&](Window& c) {
            c.window_rect = c.window_rect.offset(dx, dy);
            c.client_rect = c.client_rect.offset(dx, dy);
        });
}

// The change itself, with what it uncovers; gives the windows to erase.
std::vector<HWND> apply(Window& w, const Rect& target, const Rect& client, HWND after, UINT flags) {
    WindowTree& tree = state().tree;
    // The old rectangle and whether w showed must be read before move_to and the style changes
    // replace them.
    Rect before = w.window_rect;
    bool was_shown = tree.shown(w);
    bool moved_or_sized = !(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE);
    LayoutChange change;
    move_to(w, target, client);
    if (!(flags & SWP_NOZORDER))
        place_in_z_order(w, after);
    if (flags & SWP_SHOWWINDOW)
        w.style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) {
        w.style &= ~static_cast<DWORD>(WS_VISIBLE);
        forget_paint(w);
        change.went_away(w.handle);
    }
    // Asked again rather than taken from the flags: with a hidden ancestor, w does not show even
    // with WS_VISIBLE set.
    bool now_shown = tree.shown(w);
    // Must come before save_bits_under, or a window moved and shown in one call would lose the
    // bits just saved.
    if (moved_or_sized)
        w.saved.reset(); // what it kept lay under where it was
    if (now_shown && !was_shown)
        save_bits_under(w);
    // A change of z-order alone does not mark the whole window for repainting here.
    if (now_shown && (moved_or_sized || !was_shown || (flags & SWP_FRAMECHANGED)))
        change.repaint_whole(w.handle);
    discard_bits_over(w, before, w.window_rect);
    return change.finish(!(flags & SWP_NOREDRAW));
}

// Commands such as SW_SHOWNOACTIVATE and SW_SHOWNA fall to the default and leave the active window
// alone.
bool activates(int command) {
    switch (command) {
    case SW_SHOWNORMAL:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMAXIMIZED:
    case SW_SHOW:
    case SW_RESTORE: return true;
    default: return false;
    }
}

} // namespace

Point position_origin(HWND hwnd) {
    Window* w = state().tree.find(hwnd);
    // A top-level window has parent 0 and its position starts at the screen's corner, (0, 0).
    if (!w || !w->parent)
        return {};
    Window& parent = state().tree.parent_of(*w);
    return {parent.client_rect.left, parent.client_rect.top};
}

// The rectangle goes out relative to the parent and is changed in place by the answer. With the
// parent's client area at (100, 50), a window at (110, 70)-(210, 120) is sent as (10, 20)-(110,
// 70); a one-pixel border makes that (11, 21)-(109, 69), which returns as (111, 71)-(209, 119).
Rect calc_client(HWND hwnd, const Rect& window) {
    Point origin = position_origin(hwnd);
    Rect local = window.offset(-origin.x, -origin.y);
    RECT rc{static_cast<INT>(local.left), static_cast<INT>(local.top),
            static_cast<INT>(local.right), static_cast<INT>(local.bottom)};
    send(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
    // Read again, because the window procedure may have moved the parent meanwhile.
    origin = position_origin(hwnd);
    Rect client = Rect{rc.left, rc.top, rc.right, rc.bottom}.offset(origin.x, origin.y);
    // A window smaller than its frame can give a right edge left of the left one; the client area
    // is then held to zero width, and likewise in height.
    client.right = std::max(client.left, client.right);
    client.bottom = std::max(client.top, client.bottom);
    return client;
}

bool set_window_pos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    WindowSystem& s = state();
    Window* w = s.tree.find(hwnd);
    if (!w || s.tree.is_desktop(*w))
        return false;
    if (w->is_child())
        flags |= SWP_NOACTIVATE;
    // Showing a visible window or hiding a hidden one is dropped, so from here on these flags mean
    // a real change, as the activation code below relies on.
    if ((flags & SWP_SHOWWINDOW) && w->visible())
        flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !w->visible())
        flags &= ~SWP_HIDEWINDOW;
    Point origin = position_origin(hwnd);
    Rect current = w->window_rect.offset(-origin.x, -origin.y);
    // The procedure gets true numbers in WINDOWPOS even for the parts that are not to change.
    if (flags & SWP_NOMOVE)
        x = current.left, y = current.top;
    if (flags & SWP_NOSIZE)
        cx = current.width(), cy = current.height();
    WINDOWPOS pos{hwnd,
                  after,
                  static_cast<INT>(x),
                  static_cast<INT>(y),
                  static_cast<INT>(cx),
                  static_cast<INT>(cy),
                  static_cast<UINT>(flags)};
    send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // The procedure may have destroyed the window, so the pointer is looked up again before any
    // use.
    if (!(w = s.tree.find(hwnd)))
        return false;
    // From here the request is what the procedure left in pos, flags included.
    flags = pos.flags;
    origin = position_origin(hwnd);
    // A reference into the window's record, good only until calc_client sends its message; it is
    // not used after that.
    const Rect& now = w->window_rect;
    int left = flags & SWP_NOMOVE ? now.left : pos.x + origin.x;
    int top = flags & SWP_NOMOVE ? now.top : pos.y + origin.y;
    // A negative size counts as 0, so target is never inside out.
    int width = flags & SWP_NOSIZE ? now.width() : std::max<int>(0, pos.cx);
    int height = flags & SWP_NOSIZE ? now.height() : std::max<int>(0, pos.cy);
    Rect target{left, top, left + width, top + height};
    bool moved = target.left != now.left || target.top != now.top;
    bool sized = target.width() != now.width() || target.height() != now.height();
    // A request for the place or size the window already has becomes SWP_NOMOVE or SWP_NOSIZE, so
    // that apply does not repaint for it and WM_WINDOWPOSCHANGED tells what really changed.
    if (!moved)
        flags |= SWP_NOMOVE;
    if (!sized)
        flags |= SWP_NOSIZE;
    // While the size stays, the client area shifts with the window: 5 to the right for both. Only
    // a new size or SWP_FRAMECHANGED asks the procedure.
    Rect client =
        w->client_rect.offset(target.left - w->window_rect.left, target.top - w->window_rect.top);
    if (sized || (flags & SWP_FRAMECHANGED)) {
        client = calc_client(hwnd, target);
        if (!(w = s.tree.find(hwnd)))
            return false;
    }

    std::vector<HWND> invalidated = apply(*w, target, client, pos.hwndInsertAfter, flags);

    // Kept now, because activating or changing the focus can run code that destroys w.
    HWND parent = w->parent;
    if ((flags & SWP_SHOWWINDOW) && !(flags & SWP_NOACTIVATE) && w->enabled())
        activate(hwnd, WA_ACTIVE);
    if (flags & SWP_HIDEWINDOW) {
        // A hidden window keeps neither activation nor focus: the active one gives way to another,
        // and focus inside a hidden child goes to that child's parent.
        if (s.focus.active == hwnd)
            activate_next(hwnd);
        else if (s.focus.focus && s.tree.within(s.focus.focus, hwnd))
            set_focus(parent);
    }
    // What the change uncovered is erased before SetWindowPos returns.
    for (HWND h : invalidated)
        erase_now(h);
    pos.flags = static_cast<UINT>(flags);
    send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return true;
}

bool show_window(HWND hwnd, int command) {
    Window* w = state().tree.find(hwnd);
    if (!w || state().tree.is_desktop(*w))
        return false;
    bool was = w->visible();
    bool show = command != SW_HIDE;
    bool activating = show && !w->is_child() && activates(command);
    // With no change of visibility no WM_SHOWWINDOW is sent, but a command that activates still
    // does so.
    if (show == was) {
        if (activating)
            activate(hwnd, WA_ACTIVE);
        return was;
    }
    send(hwnd, WM_SHOWWINDOW, show, 0);
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    // Only an activating show raises the window to the top. A hide, a child or a command like
    // SW_SHOWNA keeps the z-order.
    if (!activating)
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    set_window_pos(hwnd, HWND_TOP, 0, 0, 0, 0, flags);
    return was;
}

} // namespace win16::window

using namespace win16;
using namespace win16::window;

BOOL WINAPI SetWindowPos(HWND hwnd, HWND hwndInsertAfter, INT x, INT y, INT cx, INT cy,
                         UINT fuFlags) {
    trace::Call call("SetWindowPos", hwnd, hwndInsertAfter, x, y, cx, cy, fuFlags);
    return call.result(BOOL{set_window_pos(hwnd, hwndInsertAfter, x, y, cx, cy, fuFlags)});
}

BOOL WINAPI MoveWindow(HWND hwnd, INT x, INT y, INT nWidth, INT nHeight, BOOL fRepaint) {
    trace::Call call("MoveWindow", hwnd, x, y, nWidth, nHeight, fRepaint);
    // SWP_NOZORDER is why the 0 passed below as the window to insert after has no effect.
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (fRepaint ? 0 : SWP_NOREDRAW);
    return call.result(BOOL{set_window_pos(hwnd, 0, x, y, nWidth, nHeight, flags)});
}

BOOL WINAPI ShowWindow(HWND hwnd, INT nCmdShow) {
    trace::Call call("ShowWindow", hwnd, nCmdShow);
    return call.result(BOOL{show_window(hwnd, nCmdShow)});
}

void WINAPI GetClientRect(HWND hwnd, RECT* lprc) {
    trace::Call call("GetClientRect", hwnd, trace::Deferred{[lprc] { return rect_text(lprc); }});
    if (!lprc)
        return;
    Window* w = state().tree.find(hwnd);
    *lprc = w ? to_rect({0, 0, w->client_rect.width(), w->client_rect.height()}) : RECT{};
}

void WINAPI GetWindowRect(HWND hwnd, RECT* lprc) {
    trace::Call call("GetWindowRect", hwnd, trace::Deferred{[lprc] { return rect_text(lprc); }});
    if (!lprc)
        return;
    Window* w = state().tree.find(hwnd);
    *lprc = w ? to_rect(w->window_rect) : RECT{};
}

void WINAPI ClientToScreen(HWND hwnd, POINT* lppt) {
    trace::Call call("ClientToScreen", hwnd, trace::Deferred{[lppt] { return point_text(lppt); }});
    Window* w = state().tree.find(hwnd);
    if (!w || !lppt)
        return;
    // With the client area at (100, 50), (10, 20) becomes (110, 70); ScreenToClient takes the same
    // corner off again. An unknown window leaves the point as it was.
    lppt->x = static_cast<INT>(lppt->x + w->client_rect.left);
    lppt->y = static_cast<INT>(lppt->y + w->client_rect.top);
}

void WINAPI ScreenToClient(HWND hwnd, POINT* lppt) {
    trace::Call call("ScreenToClient", hwnd, trace::Deferred{[lppt] { return point_text(lppt); }});
    Window* w = state().tree.find(hwnd);
    if (!w || !lppt)
        return;
    lppt->x = static_cast<INT>(lppt->x - w->client_rect.left);
    lppt->y = static_cast<INT>(lppt->y - w->client_rect.top);
}
