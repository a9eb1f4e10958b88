// From host events to input messages: routing the mouse and the keys.
#include "window/input.h"

#include "core/trace.h"
#include "window/activation.h"
#include "window/metrics.h"
#include "window/paint.h"
#include "window/procs.h"
#include "window/screen_resize.h"
#include "window/state.h"
#include "window/window_class.h"

#include <cstdlib>

namespace win16::window {
namespace {

WindowTree& tree() {
    return state().tree;
}

int button_vk(int button) {
    return button == HostEvent::Right    ? VK_RBUTTON
           : button == HostEvent::Middle ? VK_MBUTTON
                                         : VK_LBUTTON;
}

unsigned button_flag(int button) {
    return button == HostEvent::Right    ? MK_RBUTTON
           : button == HostEvent::Middle ? MK_MBUTTON
                                         : MK_LBUTTON;
}

// The deepest window at p that takes the mouse, below h; 0 if h and its
// children let it through (HTTRANSPARENT).
HWND descend(HWND h, Point p, INT& hit) {
    Window* w = tree().find(h);
    if (!w)
        return 0;
    // Children are tried only inside the client area; a point on the frame goes straight to this
    // window's own hit test.
    if (w->client_rect.contains(p)) {
        // A copy, because the hit test sent further down runs window procedures, which may create
        // or destroy windows and so change the list. For the same reason each handle is looked up
        // afresh.
        for (HWND c : std::vector<HWND>(w->children)) {
            Window* child = tree().find(c);
            // A disabled child leaves the mouse to its parent.
            if (child && child->visible() && child->enabled() && child->window_rect.contains(p))
                if (HWND found = descend(c, p, hit))
                    return found;
        }
    }
    if (!tree().find(h))
        return 0;
    hit = static_cast<INT>(send(h, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)));
    return hit == HTTRANSPARENT ? 0 : h;
}

// The window under the cursor that gets the mouse; 0 when none does (a
// disabled top-level window drops it). Only within `only`, when it is set:
// the top-level window that the host's window showed.
HWND mouse_target(Point p, INT& hit, HWND only) {
    for (HWND t : std::vector<HWND>(tree().desktop().children)) {
        if (only && t != only)
            continue;
        Window* w = tree().find(t);
        if (!w || !w->visible() || !w->window_rect.contains(p))
            continue;
        if (!w->enabled())
            return 0;
        if (HWND found = descend(t, p, hit))
            return found;
    }
    return 0;
}

} // namespace

// Key and button states in async_ change on arrival, while the event itself waits for next. A
// release clears down_bit alone, so a press that is already over still shows in pressed_bit. The
// mask keeps the key index within 0 to 255.
void InputState::arrive(const HostEvent& event, uint64_t now) {
    switch (event.kind) {
    case HostEvent::Kind::KeyDown: async_[event.vk & 0xFF] |= down_bit | pressed_bit; break;
    case HostEvent::Kind::KeyUp: async_[event.vk & 0xFF] &= ~down_bit; break;
    case HostEvent::Kind::ButtonDown:
        async_[button_vk(event.button)] |= down_bit | pressed_bit;
        break;
    case HostEvent::Kind::ButtonUp: async_[button_vk(event.button)] &= ~down_bit; break;
    default: break;
    }
    events_.push_back(Event{event, now});
}

void InputState::cursor_moved(Point p, uint64_t now) {
    HostEvent e;
    e.kind = HostEvent::Kind::MouseMove;
    e.x = p.x;
    e.y = p.y;
    // Taken from keys_, not async_: async_ may already reflect events that are still waiting in
    // events_.
    e.modifiers = (keys_[VK_SHIFT] & down_bit ? HostEvent::Shift : 0) |
                  (keys_[VK_CONTROL] & down_bit ? HostEvent::Ctrl : 0) |
                  (keys_[VK_MENU] & down_bit ? HostEvent::Alt : 0);
    events_.push_back(Event{e, now});
}

// Looks for a matching message in ready_, and if there is none routes a single event and looks
// once more. An empty result therefore does not prove events_ empty: the event may have yielded
// nothing, or nothing that the filter lets through. Messages passed over stay in ready_ in their
// order.
std::optional<MSG> InputState::next(const MessageFilter& filter, bool remove) {
    auto take = [&]() -> std::optional<MSG> {
        for (auto it = ready_.begin(); it != ready_.end(); ++it) {
            if (!filter.matches(it->msg))
                continue;
            Ready r = *it;
            if (remove) {
                ready_.erase(it);
                took(r);
            }
            return r.msg;
        }
        return std::nullopt;
    };
    if (auto msg = take())
        return msg;
    if (events_.empty())
        return std::nullopt;
    // Taken off the queue before routing: route may send messages, and a window procedure that
    // asks for input in turn must not meet this event again.
    Event e = std::move(events_.front());
    events_.pop_front();
    route(e);
    return take();
}

void InputState::route(const Event& given) {
    WindowSystem& s = state();
    Event e = given;
    Window* own = e.event.window ? s.tree.find(static_cast<HWND>(e.event.window)) : nullptr;
    if (e.event.window && (!own || own->is_child()))
        return; // a window that is gone by now
    HWND window = own ? own->handle : HWND{0};
    // Worked example: (10, 5) in a window whose corner is at (200, 100) becomes (210, 105).
    if (own && (e.event.kind == HostEvent::Kind::MouseMove ||
                e.event.kind == HostEvent::Kind::ButtonDown ||
                e.event.kind == HostEvent::Kind::ButtonUp)) {
        // From the host's window to where the window system has it.
        e.event.x += own->window_rect.left;
        e.event.y += own->window_rect.top;
    }
    switch (e.event.kind) {
    case HostEvent::Kind::MouseMove:
    case HostEvent::Kind::ButtonDown:
    case HostEvent::Kind::ButtonUp: route_mouse(e); break;
    case HostEvent::Kind::KeyDown:
    case HostEvent::Kind::KeyUp: route_key(e); break;
    case HostEvent::Kind::Text: route_text(e); break;
    case HostEvent::Kind::CloseRequest: {
        // The same as Close on the active window's system menu; a window that
        // waits for its dialog takes none.
        if (own) {
            if (own->enabled())
                post_message(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        }
        // A request that names no window goes to the active window, else to the first visible one
        // in z-order.
        HWND target = s.focus.active;
        for (HWND h : s.tree.desktop().children)
            if (Window* w = s.tree.find(h); !target && w && w->visible())
                target = h;
        if (target)
            post_message(target, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
    case HostEvent::Kind::FocusLost: host_focus_changed(false); break;
    case HostEvent::Kind::FocusGained:
        if (own)
            s.desktop_windows.focused(window);
        else
            host_focus_changed(true);
        break;
    case HostEvent::Kind::Exposed:
        if (own)
            s.desktop_windows.exposed(window, e.event.area);
        else
            repaint_screen(e.event.area);
        break;
    case HostEvent::Kind::Moved:
        if (own)
            s.desktop_windows.moved(window, {e.event.x, e.event.y});
        break;
    case HostEvent::Kind::ScreenResized: screen_resized(e.event.area); break;
    }
}

WPARAM InputState::mouse_flags(unsigned modifiers) const {
    return static_cast<WPARAM>(buttons_ | (modifiers & HostEvent::Shift ? MK_SHIFT : 0) |
                               (modifiers & HostEvent::Ctrl ? MK_CONTROL : 0));
}

// Pushes at most one message for the event. Before that it may send hit tests, WM_MOUSEACTIVATE
// and WM_SETCURSOR straight to windows, whose procedures can destroy the target; hence the
// repeated lookups.
void InputState::route_mouse(const Event& e) {
    WindowSystem& s = state();
    const HostEvent& ev = e.event;
    Point p{ev.x, ev.y};
    bool down = ev.kind == HostEvent::Kind::ButtonDown;
    bool up = ev.kind == HostEvent::Kind::ButtonUp;
    // Comes before the early returns, so buttons_ stays right even when no window takes the event.
    if (down)
        buttons_ |= button_flag(ev.button);
    if (up)
        buttons_ &= ~button_flag(ev.button);

    HWND target = s.focus.capture;
    INT hit = HTCLIENT;
    // With capture there is no hit test, no activation and no WM_SETCURSOR; hit stays HTCLIENT and
    // the client coordinates may be negative. A capture window that is gone counts as no capture.
    bool captured = target && s.tree.find(target);
    if (!captured && !(target = mouse_target(p, hit, static_cast<HWND>(ev.window))))
        return;
    Window* w = s.tree.find(target);
    if (!w)
        return;

    // The message, as it will be in the client area.
    int offset = ev.button == HostEvent::Right ? 3 : ev.button == HostEvent::Middle ? 6 : 0;
    UINT client_msg = WM_MOUSEMOVE;
    // Each button has three messages in a row, down, up and double click, hence offsets in steps
    // of 3: right button up is 0x0201 + 3 + 1 = 0x0205, WM_RBUTTONUP.
    if (down || up)
        client_msg = static_cast<UINT>(WM_LBUTTONDOWN + offset + (up ? 1 : 0));
    if (down && hit == HTCLIENT) {
        bool takes = w->window_class && (w->window_class->style & CS_DBLCLKS);
        // The second press has to come in time, in the same window, with the same button, and
        // within half the metric on each side: a width of 4 allows 2 pixels left or right.
        if (takes && last_click_.hwnd == target && last_click_.button == ev.button &&
            e.time - last_click_.time <= double_click_ms &&
            std::abs(p.x - last_click_.at.x) <= metric(SM_CXDOUBLECLK) / 2 &&
            std::abs(p.y - last_click_.at.y) <= metric(SM_CYDOUBLECLK) / 2) {
            client_msg = static_cast<UINT>(WM_LBUTTONDBLCLK + offset);
            // Cleared, so that a third quick press starts a new pair instead of making a second
            // double click.
            last_click_ = {};
        } else {
            last_click_ = {target, ev.button, e.time, p};
        }
    }

    if (!captured) {
        Window& top = s.tree.top_level(*w);
        HWND top_handle = top.handle;
        bool eat = false;
        if (down && top_handle != s.focus.active) {
            // The window clicked may decline with MA_NOACTIVATE. MA_ACTIVATEANDEAT activates but
            // drops the click, though only after WM_SETCURSOR has been sent.
            LRESULT answer =
                send(target, WM_MOUSEACTIVATE, top_handle, MAKELPARAM(hit, client_msg));
            if (answer != MA_NOACTIVATE)
                activate(top_handle, WA_CLICKACTIVE);
            eat = answer == MA_ACTIVATEANDEAT;
        }
        if (!s.tree.find(target))
            return;
        send(target, WM_SETCURSOR, target, MAKELPARAM(hit, client_msg));
        // w is found anew because the window may have been destroyed while it handled the message,
        // and its client_rect is read below.
        if (eat || !(w = s.tree.find(target)))
            return;
    }

    if (hit == HTCLIENT) {
        LPARAM at = MAKELPARAM(p.x - w->client_rect.left, p.y - w->client_rect.top);
        push(e, target, client_msg, mouse_flags(ev.modifiers), at);
    } else {
        // The non-client messages keep the same spacing: 0x0201 - 0x0200 + 0x00A0 = 0x00A1,
        // WM_NCLBUTTONDOWN. They carry the hit code and unshifted coordinates instead of key flags
        // and client ones.
        UINT nc_msg = static_cast<UINT>(client_msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE);
        push(e, target, nc_msg, static_cast<WPARAM>(hit), MAKELPARAM(p.x, p.y));
    }
}

void InputState::route_key(const Event& e) {
    WindowSystem& s = state();
    const HostEvent& ev = e.event;
    bool alt = ev.modifiers & HostEvent::Alt;
    bool ctrl = ev.modifiers & HostEvent::Ctrl;
    bool down = ev.kind == HostEvent::Kind::KeyDown;
    // Alt (without Ctrl) and F10 make system keys, as does a key with no focus window.
    bool sys = ev.vk == VK_MENU || ev.vk == VK_F10 || (alt && !ctrl);
    HWND target = s.focus.focus;
    // A null or destroyed focus window hands the key to the active window; if there is none
    // either, the lookup below fails and the key is dropped.
    if (!target || !s.tree.find(target)) {
        target = s.focus.active;
        sys = true;
    }
    Window* w = s.tree.find(target);
    if (!w || !w->enabled() || !s.tree.top_level(*w).enabled())
        return;
    UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // KF_REPEAT says that the key was down before, so a release sets it too: with Alt held, key up
    // gives 0x2000 + 0x4000 + 0x8000 = 0xE000.
    WORD flags = static_cast<WORD>((alt ? KF_ALTDOWN : 0) |
                                   (down ? (ev.repeat ? KF_REPEAT : 0) : (KF_REPEAT | KF_UP)));
    push(e, target, msg, ev.vk, MAKELPARAM(1, flags), down ? ev.text : std::string());
}

// One WM_CHAR per byte, to the focus window alone; unlike keys, text has no fallback to the active
// window. Reading bytes as unsigned keeps 0xE9 at 233 rather than negative.
void InputState::route_text(const Event& e) {
    HWND target = state().focus.focus;
    Window* w = state().tree.find(target);
    if (!w || !w->enabled())
        return;
    for (unsigned char c : e.event.text)
        push(e, target, WM_CHAR, c, MAKELPARAM(1, 0));
}

void InputState::push(const Event& e, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                      std::string text) {
    Ready r;
    r.msg.hwnd = hwnd;
    r.msg.message = message;
    r.msg.wParam = wParam;
    r.msg.lParam = lParam;
    r.msg.time = static_cast<DWORD>(e.time);
    r.msg.pt = POINT{static_cast<INT>(e.event.x), static_cast<INT>(e.event.y)};
    // Events other than these mouse ones get the cursor's position at the time of routing, or a
    // default Point when there is no host.
    if (e.event.kind != HostEvent::Kind::MouseMove && e.event.kind != HostEvent::Kind::ButtonDown &&
        e.event.kind != HostEvent::Kind::ButtonUp) {
        Point at = state().host ? state().host->cursor_pos() : Point{};
        r.msg.pt = POINT{static_cast<INT>(at.x), static_cast<INT>(at.y)};
    }
    r.text = std::move(text);
    r.modifiers = e.event.modifiers;
    ready_.push_back(std::move(r));
}

} // namespace win16::window
