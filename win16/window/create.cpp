// CreateWindow, CreateWindowEx, DestroyWindow.
//
// Windows 3.1 creation order: WM_GETMINMAXINFO (windows that can be sized or
// are overlapped), WM_NCCREATE (FALSE fails the creation), WM_NCCALCSIZE,
// WM_CREATE (-1 destroys the window and fails the creation); for
// WS_VISIBLE then ShowWindow(SW_SHOW) with its messages; last WM_SIZE and
// WM_MOVE, unless a move or size on the way already sent them.
//
// DestroyWindow: the owned windows go first; the window is hidden (its
// activation, focus and capture move on); WM_DESTROY goes to it and then,
// each in turn, to its children, each child getting WM_NCDESTROY after its
// own children are gone and the window itself last. Then its handle dies.
#include "window/create.h"
#include "core/faults.h"
#include "core/trace.h"
#include "window/activation.h"
#include "window/nonclient.h"
#include "window/procs.h"
#include "window/state.h"
#include "window/window_class.h"
#include "window/window_pos.h"
#include "window/zorder.h"

namespace win16::window {
namespace {

WindowTree& tree() {
    return state().tree;
}

// Overlapped means neither WS_POPUP nor WS_CHILD.
bool gets_minmax(DWORD style) {
    return (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD));
}

// Where a window goes: CW_USEDEFAULT is the top left for the position and,
// for an overlapped window, three quarters of the screen for the size.
Rect initial_rect(DWORD style, int x, int y, int cx, int cy, Point origin) {
    Rect screen = tree().desktop().window_rect;
    bool overlapped = !(style & (WS_POPUP | WS_CHILD));
    // With a default x the given y is ignored, and below, with a default cx, the given cy. On a
    // 640 by 480 screen the default size is 480 by 360; a popup or child gets 0 by 0.
    if (x == CW_USEDEFAULT)
        x = y = 0;
    if (cx == CW_USEDEFAULT) {
        cx = overlapped ? screen.width() * 3 / 4 : 0;
        cy = overlapped ? screen.height() * 3 / 4 : 0;
    }
    // A negative size becomes 0. The origin is the corner of the parent's client area for a child,
    // which turns the result into screen coordinates.
    return Rect{x, y, x + std::max(0, cx), y + std::max(0, cy)}.offset(origin.x, origin.y);
}

// Takes the window out without asking it anything (WM_NCCREATE refused it).
void discard(HWND hwnd) {
    Window* w = tree().find(hwnd);
    if (!w)
        return;
    // Balances the count that create_window raised when the window entered the tree.
    if (w->window_class)
        --w->window_class->windows;
    tree().remove(hwnd);
}

// The caller must have set destroying on the window. Every message may destroy windows, so
// pointers are looked up again after each one.
void destroy_tree(HWND hwnd) {
    send(hwnd, WM_DESTROY, 0, 0);
    // Done here and again after WM_NCDESTROY, because either handler may start new timers.
    state().timers.kill_all(hwnd);
    Window* w = tree().find(hwnd);
    if (!w)
        return;
    // A copy, since the list shrinks as children go. A child already marked is being destroyed
    // further up the call stack and is left to that call.
    for (HWND child : std::vector<HWND>(w->children))
        if (Window* c = tree().find(child); c && !c->destroying) {
            c->destroying = true;
            destroy_tree(child);
        }
    send(hwnd, WM_NCDESTROY, 0, 0);
    state().timers.kill_all(hwnd);
    FocusState& f = state().focus;
    // Cleared directly, without messages: WM_NCDESTROY is the last one this window gets.
    if (f.focus == hwnd)
        f.focus = 0;
    if (f.active == hwnd)
        f.active = 0;
    if (f.capture == hwnd)
        f.capture = 0;
    // Children made during its destruction go with it.
    while ((w = tree().find(hwnd)) && !w->children.empty()) {
        HWND child = w->children.front();
        if (Window* c = tree().find(child))
            c->destroying = true;
        destroy_tree(child);
        // If the entry is still in front, its handle no longer led to a window that could be
        // removed. Erasing it makes the loop advance; otherwise it would meet the same entry for
        // ever.
        if ((w = tree().find(hwnd)) && !w->children.empty() && w->children.front() == child)
            w->children.erase(w->children.begin());
    }
    discard(hwnd);
}

} // namespace

// Returns 0 on failure. A handler may destroy the window during any message sent here, so raw is
// looked up again after each before it is used.
HWND create_window(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y,
                   int cx, int cy, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    WindowSystem& s = state();
    WindowClass* cls = s.classes.find(class_name, instance);
    if (!s.host || !cls)
        return 0;
    Window* parent_window = parent ? tree().find(parent) : nullptr;
    // A parent that is given must exist, and a child cannot do without one.
    if ((parent && !parent_window) || ((style & WS_CHILD) && !parent_window))
        return 0;

    auto w = std::make_unique<Window>();
    w->window_class = cls;
    w->proc = cls->proc;
    w->instance = instance;
    // The window stays hidden through the creation messages; show_window makes it visible at the
    // end. The CREATESTRUCT still carries the style as it was passed.
    w->style = style & ~static_cast<DWORD>(WS_VISIBLE);
    w->ex_style = ex_style;
    w->extra.assign(static_cast<size_t>(cls->window_extra), 0);
    // For a child the menu argument is its identifier. For other windows the parent argument names
    // an owner, and a child given there is replaced by its top-level window.
    if (style & WS_CHILD) {
        w->parent = parent;
        w->id = menu;
    } else if (parent_window) {
        w->owner = tree().top_level(*parent_window).handle;
    }
    Point origin = parent_window && (style & WS_CHILD)
                       ? Point{parent_window->client_rect.left, parent_window->client_rect.top}
                       : Point{};
    w->window_rect = initial_rect(style, x, y, cx, cy, origin);
    // A first value, so that handlers find a client area; the result of WM_NCCALCSIZE replaces it
    // later.
    w->client_rect = client_from_window(w->window_rect, w->style, ex_style);
    // Taken before the move below empties w.
    Window* raw = w.get();
    HWND hwnd = tree().add(std::move(w));
    if (!hwnd)
        return 0;
    ++cls->windows;
    // A new child goes below its siblings, a new top-level window to the top.
    place_in_z_order(*raw, raw->is_child() ? HWND_BOTTOM : HWND_TOP);

    if (gets_minmax(style)) {
        Rect screen = tree().desktop().window_rect;
        MINMAXINFO mmi{};
        // The screen size is the default upper limit and 0 the lower one; the handler may change
        // both in place.
        mmi.ptMaxSize = POINT{static_cast<INT>(screen.width()), static_cast<INT>(screen.height())};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (!(raw = tree().find(hwnd)))
            return 0;
        Rect& r = raw->window_rect;
        // Only the size is adjusted, the top left corner stays. std::clamp needs a lower bound not
        // above the upper, so the minimum wins over a smaller maximum: with 200 and 100 the width
        // becomes 200.
        r.right =
            r.left + std::clamp<int>(r.width(), mmi.ptMinTrackSize.x,
                                     std::max<int>(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
        r.bottom =
            r.top + std::clamp<int>(r.height(), mmi.ptMinTrackSize.y,
                                    std::max<int>(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    }

    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    // Back to the parent's coordinates, with defaults and limits worked in: in a client area that
    // starts at 100, a child at 110 reports 10.
    cs.x = static_cast<INT>(raw->window_rect.left - origin.x);
    cs.y = static_cast<INT>(raw->window_rect.top - origin.y);
    cs.cx = static_cast<INT>(raw->window_rect.width());
    cs.cy = static_cast<INT>(raw->window_rect.height());
    cs.style = static_cast<LONG>(style);
    cs.lpszName = title;
    cs.lpszClass = class_name;
    cs.dwExStyle = ex_style;
    // A refused window gets no WM_DESTROY, only WM_NCDESTROY, and is then taken out.
    if (!send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        send(hwnd, WM_NCDESTROY, 0, 0);
        discard(hwnd);
        return 0;
    }
    if (!(raw = tree().find(hwnd)))
        return 0;
    // Held in a local until the window has been found again, because the call may run a handler
    // that destroys it.
    Rect client = calc_client(hwnd, raw->window_rect);
    if (!(raw = tree().find(hwnd)))
        return 0;
    raw->client_rect = client;
    // From here on a failure takes the full way of destruction, WM_DESTROY included.
    if (send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        destroy_window(hwnd);
        return 0;
    }
    if (!tree().find(hwnd))
        return 0;
    if (style & WS_VISIBLE)
        show_window(hwnd, SW_SHOW);
    if ((raw = tree().find(hwnd)) && !raw->size_sent) {
        raw->size_sent = true;
        // WM_MOVE gives the client area's corner relative to this origin, whereas client_rect is
        // in screen coordinates.
        Point at = position_origin(hwnd);
        send(hwnd, WM_SIZE, SIZE_RESTORED,
             MAKELPARAM(raw->client_rect.width(), raw->client_rect.height()));
        if ((raw = tree().find(hwnd)))
            send(hwnd, WM_MOVE, 0,
                 MAKELPARAM(raw->client_rect.left - at.x, raw->client_rect.top - at.y));
    }
    // The last messages may have destroyed the window too; a dead handle is not returned.
    return tree().find(hwnd) ? hwnd : HWND{0};
}

bool destroy_window(HWND hwnd) {
    Window* w = tree().find(hwnd);
    // The mark stops a second round: a handler that calls DestroyWindow on a window already going
    // gets false.
    if (!w || tree().is_desktop(*w) || w->destroying)
        return false;
    w->destroying = true;
    // Owned windows are top-level, so they are found among the desktop's children. The recursion
    // takes along what they own in turn.
    for (HWND h : std::vector<HWND>(tree().desktop().children))
        if (Window* owned = tree().find(h); owned && owned->owner == hwnd)
            destroy_window(h);
    if ((w = tree().find(hwnd)) && w->visible())
        set_window_pos(hwnd, 0, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Hiding may already have passed the activation on; this covers a window that is active
    // without being visible.
    if (state().focus.active == hwnd)
        activate_next(hwnd);
    drop_focus_and_capture(hwnd);
    // The handlers run so far may have finished the job; the window is gone, so the answer is
    // true.
    if (!tree().find(hwnd))
        return true;
    destroy_tree(hwnd);
    state().dcs.retarget_all();
    return true;
}

} // namespace win16::window

using namespace win16;
using namespace win16::window;

HWND WINAPI CreateWindowEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName,
                           DWORD dwStyle, INT x, INT y, INT nWidth, INT nHeight, HWND hwndParent,
                           HMENU hMenu, HINSTANCE hInstance, void* lpvParam) {
    trace::Call call("CreateWindowEx", dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y,
                     nWidth, nHeight, hwndParent, hMenu, hInstance, lpvParam);
    // Only a call made by the program itself can be made to fail here; the layer's own calls go
    // through.
    if (call.from_program() && faults::should_fail("CreateWindowEx"))
        return call.result(HWND{0});
    return call.result(create_window(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y,
                                     nWidth, nHeight, hwndParent, hMenu, hInstance, lpvParam));
}

HWND WINAPI CreateWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, INT x, INT y,
                         INT nWidth, INT nHeight, HWND hwndParent, HMENU hMenu, HINSTANCE hInstance,
                         void* lpvParam) {
    trace::Call call("CreateWindow", lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                     hwndParent, hMenu, hInstance, lpvParam);
    return call.result(create_window(0, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth,
                                     nHeight, hwndParent, hMenu, hInstance, lpvParam));
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
    trace::Call call("DestroyWindow", hwnd);
    return call.result(BOOL{destroy_window(hwnd)});
}
