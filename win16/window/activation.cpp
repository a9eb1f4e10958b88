// SetActiveWindow, GetActiveWindow, SetFocus, GetFocus, SetCapture,
// ReleaseCapture, GetCapture.
#include "window/activation.h"

#include "core/trace.h"
#include "window/procs.h"
#include "window/state.h"
#include "window/window_pos.h"

namespace win16::window {
namespace {

WindowTree& tree() {
    return state().tree;
}
FocusState& focus() {
    return state().focus;
}

void send_activate_app(bool active) {
    // Set before the messages go out, so a handler that activates a window does not start a second
    // round.
    focus().app_active = active;
    // Walks a copy, because a handler may create or destroy top-level windows.
    for (HWND h : std::vector<HWND>(tree().desktop().children))
        send(h, WM_ACTIVATEAPP, active, 0);
}

// Brings a top-level window to the top of its band, unless it is there.
void raise(HWND hwnd) {
    const auto& tops = tree().desktop().children;
    Window* w = tree().find(hwnd);
    if (!w)
        return;
    // The list runs from the top down. With a topmost T above A and B, raising A ends at A itself,
    // as T belongs to the other band; raising B stops at A and goes on to move B.
    for (HWND h : tops) {
        if (h == hwnd)
            return;
        Window* above = tree().find(h);
        if (above && above->topmost() == w->topmost())
            break;
    }
    // Without activation, since the caller is in the middle of activating this very window.
    set_window_pos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Asks the active window to let go; forced, it cannot refuse.
bool deactivate(HWND old, HWND next, bool forced) {
    // A refusal counts only while the window still exists: a handler may have destroyed it before
    // answering.
    if (!send(old, WM_NCACTIVATE, FALSE, 0) && !forced && tree().find(old))
        return false;
    // Cleared before WM_ACTIVATE, so the handler already finds no active window.
    focus().active = 0;
    send(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(next, 0));
    return true;
}

void become_active(HWND target, HWND old, WPARAM how) {
    // Set ahead of the messages: a handler that asks for the active window gets the new one.
    focus().active = target;
    raise(target);
    if (!focus().app_active)
        send_activate_app(true);
    send(target, WM_NCACTIVATE, TRUE, 0);
    send(target, WM_ACTIVATE, how, MAKELPARAM(old, 0));
    // The focus does not stay behind in a window that is no longer active.
    if (focus().focus && !tree().within(focus().focus, focus().active))
        set_focus(0);
}

// With leaving 0 no window is ruled out for leaving. A window under destruction still has a
// handle, hence the separate test.
bool can_take_activation(HWND hwnd, HWND leaving) {
    Window* w = tree().find(hwnd);
    return w && hwnd != leaving && !w->is_child() && w->visible() && w->enabled() && !w->destroying;
}

} // namespace

bool activate(HWND hwnd, WPARAM how) {
    Window* w = tree().find(hwnd);
    if (!w || tree().is_desktop(*w))
        return false;
    // A child stands for its top-level window. If that is already active, the answer is true, with
    // no message and no raising.
    HWND target = tree().top_level(*w).handle;
    HWND old = focus().active;
    if (old == target)
        return true;
    if (old && tree().find(old) && !deactivate(old, target, false))
        return false;
    // The messages to the old window may have destroyed the target.
    if (!tree().find(target))
        return false;
    become_active(target, old, how);
    return true;
}

void activate_next(HWND leaving) {
    Window* w = tree().find(leaving);
    if (!w || focus().active != leaving)
        return;
    // The owner comes first, then the highest window that qualifies; testing next in the loop
    // makes the first match stay.
    HWND next = 0;
    if (can_take_activation(w->owner, leaving))
        next = w->owner;
    for (HWND h : tree().desktop().children)
        if (!next && can_take_activation(h, leaving))
            next = h;
    deactivate(leaving, next, true);
    // The forced messages may have destroyed the successor. Without one, the program as a whole
    // becomes inactive.
    if (next && tree().find(next))
        become_active(next, leaving, WA_ACTIVE);
    else
        send_activate_app(false);
    if (focus().focus && tree().within(focus().focus, leaving))
        set_focus(0);
}

// Passing 0 takes the focus away from every window and leaves the activation alone.
HWND set_focus(HWND hwnd) {
    HWND original = focus().focus;
    if (hwnd) {
        Window* w = tree().find(hwnd);
        if (!w)
            return 0;
        if (hwnd == original)
            return original;
        HWND top = tree().top_level(*w).handle;
        // The focus can only be inside the active window, so that one is activated first; if the
        // old one refuses, the focus stays where it was.
        if (top != focus().active && !activate(top, WA_ACTIVE))
            return 0;
        if (!tree().find(hwnd))
            return 0;
    }
    // Read again, because the activation's own messages may have moved the focus, perhaps to hwnd
    // already. The result remains the window that had it at the start.
    HWND current = focus().focus;
    if (current == hwnd)
        return original;
    if (current)
        send(current, WM_KILLFOCUS, hwnd, 0);
    // The handler of WM_KILLFOCUS may have destroyed the new window; then no window has the focus.
    if (hwnd && !tree().find(hwnd))
        hwnd = 0;
    focus().focus = hwnd;
    if (hwnd)
        send(hwnd, WM_SETFOCUS, current, 0);
    return original;
}

// The focus goes through set_focus, so its window gets WM_KILLFOCUS; the capture ends without a
// message.
void drop_focus_and_capture(HWND leaving) {
    if (focus().focus && tree().within(focus().focus, leaving))
        set_focus(0);
    if (focus().capture && tree().within(focus().capture, leaving))
        focus().capture = 0;
}

void host_focus_changed(bool gained) {
    if (!gained) {
        HWND active = focus().active;
        if (!active || !deactivate(active, 0, false))
            return; // the active window keeps its activation
        // Kept for the way back. It comes from the local copy, as deactivate has cleared the
        // field.
        focus().reactivate = active;
        send_activate_app(false);
        if (focus().focus)
            set_focus(0);
        return;
    }
    // A window that refused to let go is still active, so there is nothing to restore.
    if (focus().active)
        return;
    // The remembered window has precedence if it can still be activated; otherwise the highest
    // that can is taken.
    HWND next = can_take_activation(focus().reactivate, 0) ? focus().reactivate : 0;
    for (HWND h : tree().desktop().children)
        if (!next && can_take_activation(h, 0))
            next = h;
    focus().reactivate = 0;
    if (next)
        become_active(next, 0, WA_ACTIVE);
}

} // namespace win16::window

using namespace win16;
using namespace win16::window;

HWND WINAPI SetActiveWindow(HWND hwnd) {
    trace::Call call("SetActiveWindow", hwnd);
    HWND previous = focus().active;
    Window* w = tree().find(hwnd);
    // A child is turned down here, because activate would accept it and activate its top-level
    // window.
    if (!w || w->is_child() || !activate(hwnd, WA_ACTIVE))
        return call.result(HWND{0});
    return call.result(previous);
}

HWND WINAPI GetActiveWindow(void) {
    trace::Call call("GetActiveWindow");
    return call.result(focus().active);
}

HWND WINAPI SetFocus(HWND hwnd) {
    trace::Call call("SetFocus", hwnd);
    return call.result(set_focus(hwnd));
}

HWND WINAPI GetFocus(void) {
    trace::Call call("GetFocus");
    return call.result(focus().focus);
}

HWND WINAPI SetCapture(HWND hwnd) {
    trace::Call call("SetCapture", hwnd);
    HWND previous = focus().capture;
    // An unknown handle, 0 included, leaves the capture as it is.
    if (tree().find(hwnd))
        focus().capture = hwnd;
    return call.result(previous);
}

void WINAPI ReleaseCapture(void) {
    trace::Call call("ReleaseCapture");
    focus().capture = 0;
}

HWND WINAPI GetCapture(void) {
    trace::Call call("GetCapture");
    return call.result(focus().capture);
}
