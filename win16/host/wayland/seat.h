// The seat's pointer and keyboard as HostEvents. A surface of the
// program's is a part of the screen (a running saver's view of an output)
// or one of its windows (HostEvent::window, see HostWindows): positions are
// in screen coordinates for the one, in the window's for the other. The
// keyboard's focus moving between the program's surfaces is no loss; it
// is told once it has settled.
#pragma once

#include "host/host.h"
#include "host/host_windows.h"
#include "host/wayland/keyboard.h"

#include <wayland-client.h>

#include <deque>
#include <functional>
#include <optional>

struct wl_cursor_theme;

namespace win16::wayland {

class Seat {
  public:
    // Where on the screen a surface of the program's lies, and the window
    // it shows (0: a part of the screen), and the screen's pixels in each
    // unit of the surface.
    struct Target {
        Rect area;
        HostWindowId window = 0;
        int scale = 1;
    };
    // Nothing for a surface that is not the program's.
    using TargetOf = std::function<std::optional<Target>(wl_surface*)>;
    using Clock = std::function<uint64_t()>;
    Seat(wl_seat* seat, wl_compositor* compositor, wl_shm* shm, Size screen, TargetOf target_of,
         Clock clock, std::deque<HostEvent>& events);
    ~Seat();
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;

    Point cursor() const { return cursor_; }
    // Only the program's idea of it: Wayland lets no client move the pointer.
    void set_cursor(Point p);
    void show_cursor(bool shown);

    // After each batch of the compositor's events: a change of focus, if
    // there was one, and the repeat of a held key when it is due.
    void settle();
    // The surface is going: input no longer goes to it.
    void forget(wl_surface* surface);
    std::optional<uint64_t> next_repeat() const { return keyboard_.next_repeat(); }
    wl_seat* seat() const { return seat_; }
    // The serial of the last press, which grabs and moves must name.
    uint32_t last_press() const { return last_press_; }

  private:
    static const wl_seat_listener seat_listener;
    static const wl_pointer_listener pointer_listener;
    static const wl_keyboard_listener keyboard_listener;

    void capabilities(uint32_t caps);
    void pointer_at(wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    void apply_cursor();
    // Fills in where the pointer is, and for which window.
    void push(HostEvent e, wl_surface* surface);

    wl_seat* seat_;
    wl_compositor* compositor_;
    wl_shm* shm_;
    Size screen_;
    TargetOf target_of_;
    Clock clock_;
    std::deque<HostEvent>& events_;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_device_ = nullptr;
    Keyboard keyboard_;
    Point cursor_;                          // on the screen
    Point local_;                           // in the surface under the pointer
    wl_surface* pointer_surface_ = nullptr; // the program's surface under the pointer
    uint32_t enter_serial_ = 0;
    bool cursor_shown_ = true;
    wl_cursor_theme* theme_ = nullptr;
    wl_surface* cursor_surface_ = nullptr;
    wl_surface* focus_ = nullptr;         // the program's surface with the keyboard focus
    wl_surface* left_ = nullptr;          // ... that lost it in this batch of events
    std::optional<HostWindowId> focused_; // the window with the focus, as last told
    uint32_t last_press_ = 0;
};

} // namespace win16::wayland
