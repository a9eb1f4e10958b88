// The seat's pointer and keyboard as HostEvents, in screen coordinates: a
// view's surface-local position plus where the view lies on the screen.
// The keyboard's focus counts as the program's as long as any of its views
// has it; moving between them is no loss.
#pragma once

#include "host/host.h"
#include "host/wayland/keyboard.h"

#include <wayland-client.h>

#include <deque>
#include <functional>
#include <optional>

struct wl_cursor_theme;

namespace win16::wayland {

class Seat {
  public:
    // area_of tells where on the screen the program's surface lies, nothing
    // for a surface that is not the program's.
    using AreaOf = std::function<std::optional<Rect>(wl_surface*)>;
    using Clock = std::function<uint64_t()>;
    Seat(wl_seat* seat, wl_compositor* compositor, wl_shm* shm, Size screen, AreaOf area_of,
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
    std::optional<uint64_t> next_repeat() const { return keyboard_.next_repeat(); }
    Keyboard& keyboard() { return keyboard_; }

  private:
    static const wl_seat_listener seat_listener;
    static const wl_pointer_listener pointer_listener;
    static const wl_keyboard_listener keyboard_listener;

    void capabilities(uint32_t caps);
    void pointer_at(wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    void apply_cursor();
    void push(HostEvent e);

    wl_seat* seat_;
    wl_compositor* compositor_;
    wl_shm* shm_;
    Size screen_;
    AreaOf area_of_;
    Clock clock_;
    std::deque<HostEvent>& events_;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_device_ = nullptr;
    Keyboard keyboard_;
    Point cursor_;
    wl_surface* pointer_surface_ = nullptr; // the program's surface under the pointer
    uint32_t enter_serial_ = 0;
    bool cursor_shown_ = true;
    wl_cursor_theme* theme_ = nullptr;
    wl_surface* cursor_surface_ = nullptr;
    wl_surface* focus_ = nullptr; // the program's surface with the keyboard focus
    bool focused_ = false;        // as last reported
};

} // namespace win16::wayland
