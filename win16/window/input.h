// Input from the host: events become mouse, key and character messages,
// addressed as Windows 3.1 addresses them.
//
// Mouse: to the capture window if there is one, else to the topmost window
// under the cursor that takes it (children first; a disabled child passes
// the mouse to its parent, a disabled top-level window drops it), after
// WM_NCHITTEST, WM_MOUSEACTIVATE (a click in an inactive window) and
// WM_SETCURSOR. Keys: to the focus window; with no focus, to the active
// window as WM_SYSKEYDOWN/WM_SYSKEYUP; a disabled window gets none.
//
// An event is routed when the queue reaches it, not when it arrives, so that
// capture and focus are those of that moment. Key state (GetKeyState) moves
// as the messages are taken; GetAsyncKeyState as the events arrive.
#pragma once

#include "host/host.h"
#include "window/queue.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace win16::window {

class InputState {
  public:
    // An event from the host, stamped with the time it came.
    void arrive(const HostEvent& event, uint64_t now);
    // A mouse move to where the cursor now is (SetCursorPos).
    void cursor_moved(Point p, uint64_t now);
    // Events that came and are not routed yet.
    bool has_unrouted() const { return !events_.empty(); }

    // The next input message that passes the filter; routes at most one
    // event to find it, so that what routing posts can come first.
    std::optional<MSG> next(const MessageFilter& filter, bool remove);

    // TranslateMessage: posts the characters of a key-down message.
    bool translate(const MSG& msg);

    INT key_state(int vk) const;
    INT async_key_state(int vk);

    void clear() { *this = InputState{}; }

  private:
    struct Event {
        HostEvent event;
        uint64_t time;
    };
    struct Ready {
        MSG msg;
        std::string text; // what a key-down types
        unsigned modifiers = 0;
    };

    void route(const Event& e);
    void route_mouse(const Event& e);
    void route_key(const Event& e);
    void route_text(const Event& e);
    void push(const Event& e, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
              std::string text = {});
    void took(const Ready& r);
    WPARAM mouse_flags(unsigned modifiers) const;

    static constexpr uint8_t down_bit = 0x80;
    static constexpr uint8_t toggle_bit = 0x01;  // keys_: toggled
    static constexpr uint8_t pressed_bit = 0x01; // async_: pressed since last asked

    std::deque<Event> events_;
    std::deque<Ready> ready_;

    std::array<uint8_t, 256> keys_{};  // 0x80 down, 0x01 toggled
    std::array<uint8_t, 256> async_{}; // 0x80 down, 0x01 pressed since asked
    unsigned buttons_ = 0;             // MK_LBUTTON ... of the events routed

    struct Click {
        HWND hwnd = 0;
        int button = -1;
        uint64_t time = 0;
        Point at;
    } last_click_;

    std::optional<Ready> last_key_; // the key-down last taken, for TranslateMessage
};

} // namespace win16::window
