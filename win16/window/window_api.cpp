// The window's words and longs, its text, its relatives, its state, and
// the windows at a point.
#include "controls/edit.h"
#include "core/trace.h"
#include "window/activation.h"
#include "window/procs.h"
#include "window/rects.h"
#include "window/state.h"
#include "window/window_class.h"

#include <cstring>
#include <optional>

namespace win16::window {
namespace {

WindowTree& tree() {
    return state().tree;
}

// Copies a T out of the window's extra bytes, or returns false and leaves value as it was when the
// T does not fit whole. With 4 extra bytes a WORD can be read at offsets 0 to 2, but not at 3.
// Negative offsets are turned away before the cast, which would make them huge.
template <class T> bool read_extra(const Window& w, INT offset, T& value) {
    if (offset < 0 || static_cast<size_t>(offset) + sizeof(T) > w.extra.size())
        return false;
    // The offset need not be aligned for T, so the bytes are copied instead of read through a T
    // pointer.
    std::memcpy(&value, w.extra.data() + offset, sizeof(T));
    return true;
}

// Reading the old value first also checks the range for the write. On failure previous keeps what
// the caller put there, which is 0 in the setters below.
template <class T> bool write_extra(Window& w, INT offset, T value, T& previous) {
    if (!read_extra(w, offset, previous))
        return false;
    std::memcpy(w.extra.data() + offset, &value, sizeof(T));
    return true;
}

// The deepest shown window at p below root, a disabled child leaving it to its parent.
HWND deepest_at(Window& root, Point p) {
    // Top of the z-order first, so the first child that qualifies wins. One that is passed over as
    // disabled leaves the point to siblings beneath it before root gets it.
    for (HWND h : root.children) {
        Window* c = tree().find(h);
        if (!c || !c->visible() || !c->window_rect.contains(p))
            continue;
        // Disabled top-level windows still count; only below them does WS_DISABLED matter. A point
        // on c's frame, outside its client area, ends the search at c.
        if (tree().is_desktop(root) || (root.client_rect.contains(p) && c->enabled()))
            return c->client_rect.contains(p) ? deepest_at(*c, p) : h;
    }
    return root.handle;
}

// The list runs from top to bottom, so GW_HWNDNEXT goes down and GW_HWNDPREV up: in {5, 8, 9},
// window 8 has 9 as next and 5 as previous. Either end gives 0.
HWND sibling(Window& w, UINT rel) {
    const auto& list = tree().parent_of(w).children;
    auto it = std::find(list.begin(), list.end(), w.handle);
    switch (rel) {
    case GW_HWNDFIRST: return list.empty() ? HWND{0} : list.front();
    case GW_HWNDLAST: return list.empty() ? HWND{0} : list.back();
    case GW_HWNDNEXT: return it == list.end() || it + 1 == list.end() ? HWND{0} : *(it + 1);
    case GW_HWNDPREV: return it == list.begin() || it == list.end() ? HWND{0} : *(it - 1);
    default: return 0;
    }
}

} // namespace
} // namespace win16::window

using namespace win16;
using namespace win16::window;

WORD WINAPI GetWindowWord(HWND hwnd, INT nOffset) {
    trace::Call call("GetWindowWord", hwnd, nOffset);
    Window* w = tree().find(hwnd);
    if (!w)
        return call.result(WORD{0});
    WORD value = 0;
    switch (nOffset) {
    case GWW_HINSTANCE: value = w->instance; break;
    case GWW_HWNDPARENT: value = w->is_child() ? w->parent : w->owner; break;
    case GWW_ID: value = w->id; break;
    // Other offsets count into the extra bytes; one out of range leaves value at 0.
    default: read_extra(*w, nOffset, value); break;
    }
    return call.result(value);
}

// GWW_HWNDPARENT has no case here: being negative, it is refused by write_extra, and the result is
// 0 with nothing changed.
WORD WINAPI SetWindowWord(HWND hwnd, INT nOffset, WORD nVal) {
    trace::Call call("SetWindowWord", hwnd, nOffset, nVal);
    Window* w = tree().find(hwnd);
    if (!w)
        return call.result(WORD{0});
    WORD previous = 0;
    switch (nOffset) {
    case GWW_HINSTANCE: previous = w->instance, w->instance = nVal; break;
    case GWW_ID: previous = w->id, w->id = nVal; break;
    default: write_extra(*w, nOffset, nVal, previous); break;
    }
    return call.result(previous);
}

LONG WINAPI GetWindowLong(HWND hwnd, INT nOffset) {
    trace::Call call("GetWindowLong", hwnd, nOffset);
    Window* w = tree().find(hwnd);
    if (!w)
        return call.result(LONG{0});
    LONG value = 0;
    switch (nOffset) {
    case GWL_STYLE: value = static_cast<LONG>(w->style); break;
    case GWL_EXSTYLE: value = static_cast<LONG>(w->ex_style); break;
    case GWL_WNDPROC: value = proc_to_long(w->proc); break;
    default: read_extra(*w, nOffset, value); break;
    }
    return call.result(value);
}

LONG WINAPI SetWindowLong(HWND hwnd, INT nOffset, LONG nVal) {
    trace::Call call("SetWindowLong", hwnd, nOffset, nVal);
    Window* w = tree().find(hwnd);
    if (!w)
        return call.result(LONG{0});
    LONG previous = 0;
    switch (nOffset) {
    case GWL_STYLE:
        previous = static_cast<LONG>(w->style);
        w->style = static_cast<DWORD>(nVal);
        // Only the bits are stored; no message is sent. The DC list is told after the store, as
        // visible regions depend on bits such as WS_CLIPCHILDREN.
        state().dcs.styles_changed();
        break;
    case GWL_EXSTYLE:
        previous = static_cast<LONG>(w->ex_style);
        w->ex_style = static_cast<DWORD>(nVal);
        state().dcs.styles_changed();
        break;
    case GWL_WNDPROC:
        // A number that stands for no procedure is refused: it would be called.
        if (WNDPROC proc = proc_from_long(nVal, w->instance)) {
            // Read before the new procedure goes in, so that the caller can pass messages on to
            // the old one. A refused number leaves previous at 0.
            previous = proc_to_long(w->proc);
            w->proc = proc;
        }
        break;
    default: write_extra(*w, nOffset, nVal, previous); break;
    }
    return call.result(previous);
}

void WINAPI SetWindowText(HWND hwnd, LPCSTR lpsz) {
    // Optional so that either branch can build the trace entry and it still lives until the send
    // is over. Text that an edit control hides is kept out of the trace.
    std::optional<trace::Call> call;
    if (controls::edit_hides_text(hwnd))
        call.emplace("SetWindowText", hwnd, trace::Secret{});
    else
        call.emplace("SetWindowText", hwnd, lpsz);
    send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpsz));
}

INT WINAPI GetWindowText(HWND hwnd, LPSTR lpsz, INT cbMax) {
    trace::Call call("GetWindowText", hwnd, trace::OutText{lpsz}, cbMax);
    if (!lpsz || cbMax <= 0)
        return call.result(INT{0});
    // The buffer holds an empty string even if the window procedure writes nothing.
    lpsz[0] = '\0';
    return call.result(static_cast<INT>(
        send(hwnd, WM_GETTEXT, static_cast<WPARAM>(cbMax), reinterpret_cast<LPARAM>(lpsz))));
}

INT WINAPI GetWindowTextLength(HWND hwnd) {
    trace::Call call("GetWindowTextLength", hwnd);
    return call.result(static_cast<INT>(send(hwnd, WM_GETTEXTLENGTH, 0, 0)));
}

// An owned top-level window gives its owner here, not the desktop; one without an owner gives 0.
HWND WINAPI GetParent(HWND hwnd) {
    trace::Call call("GetParent", hwnd);
    Window* w = tree().find(hwnd);
    return call.result(w ? (w->is_child() ? w->parent : w->owner) : HWND{0});
}

HWND WINAPI GetWindow(HWND hwnd, UINT fuRel) {
    trace::Call call("GetWindow", hwnd, fuRel);
    Window* w = tree().find(hwnd);
    if (!w)
        return call.result(HWND{0});
    if (fuRel == GW_OWNER)
        return call.result(w->owner);
    if (fuRel == GW_CHILD)
        return call.result(w->children.empty() ? HWND{0} : w->children.front());
    // The desktop is the root and has no siblings to look through.
    return call.result(tree().is_desktop(*w) ? HWND{0} : sibling(*w, fuRel));
}

HWND WINAPI GetDesktopWindow(void) {
    trace::Call call("GetDesktopWindow");
    return call.result(tree().desktop().handle);
}

BOOL WINAPI IsWindow(HWND hwnd) {
    trace::Call call("IsWindow", hwnd);
    return call.result(BOOL{tree().find(hwnd) != nullptr});
}

BOOL WINAPI IsWindowVisible(HWND hwnd) {
    trace::Call call("IsWindowVisible", hwnd);
    Window* w = tree().find(hwnd);
    // A window with WS_VISIBLE inside a hidden parent is not visible here, as shown() asks the
    // ancestors too.
    return call.result(BOOL{w && tree().shown(*w)});
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    trace::Call call("IsWindowEnabled", hwnd);
    Window* w = tree().find(hwnd);
    // Unlike visibility, this looks at the window's own bit alone: a child of a disabled window
    // can still be enabled.
    return call.result(BOOL{w && w->enabled()});
}

BOOL WINAPI IsChild(HWND hwndParent, HWND hwnd) {
    trace::Call call("IsChild", hwndParent, hwnd);
    Window* w = tree().find(hwnd);
    bool child = false;
    // Climbs from hwnd by parent links and stops at the first window without WS_CHILD, so
    // ownership does not count and no window is its own child. For C in B in A, IsChild(A, C)
    // compares B, then A.
    while (w && w->is_child() && !child) {
        child = w->parent == hwndParent;
        w = tree().find(w->parent);
    }
    return call.result(BOOL{child});
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL fEnable) {
    trace::Call call("EnableWindow", hwnd, fEnable);
    Window* w = tree().find(hwnd);
    if (!w)
        return call.result(BOOL{FALSE});
    bool was_disabled = !w->enabled();
    // Already in the wanted state, so no WM_ENABLE goes out. Enabling an enabled window compares
    // false with false and returns FALSE.
    if (was_disabled == !fEnable)
        return call.result(BOOL{was_disabled});
    if (fEnable) {
        w->style &= ~static_cast<DWORD>(WS_DISABLED);
    } else {
        w->style |= WS_DISABLED;
        // A disabled window keeps neither the focus nor the mouse.
        drop_focus_and_capture(hwnd);
    }
    // The window procedure may destroy the window, so after this only the local was_disabled is
    // used, not w.
    send(hwnd, WM_ENABLE, fEnable != 0, 0);
    return call.result(BOOL{was_disabled});
}

HWND WINAPI WindowFromPoint(POINT pt) {
    trace::Call call("WindowFromPoint", trace::Raw{point_text(&pt)});
    HWND found = deepest_at(tree().desktop(), Point{pt.x, pt.y});
    // A point that no top-level window holds ends at the desktop, which is reported as 0.
    return call.result(found == tree().desktop().handle ? HWND{0} : found);
}

HWND WINAPI ChildWindowFromPoint(HWND hwndParent, POINT pt) {
    trace::Call call("ChildWindowFromPoint", hwndParent, trace::Raw{point_text(&pt)});
    Window* parent = tree().find(hwndParent);
    if (!parent)
        return call.result(HWND{0});
    // pt is in the parent's client coordinates; hidden and disabled children count.
    Point p{pt.x + parent->client_rect.left, pt.y + parent->client_rect.top};
    // Tested against the whole window, not its client area: a point on the parent's frame is still
    // inside, and one beyond it gives 0. With the client area at (100, 50), pt (10, 5) becomes
    // (110, 55).
    if (!parent->window_rect.contains(p))
        return call.result(HWND{0});
    // Direct children only, top first, with no descent into them.
    for (HWND h : parent->children)
        if (Window* c = tree().find(h); c && c->window_rect.contains(p))
            return call.result(h);
    return call.result(hwndParent);
}

void WINAPI MessageBeep(UINT uAlert) {
    // There is no beep to make: the host has no sound for it.
    trace::Call call("MessageBeep", uAlert);
}
