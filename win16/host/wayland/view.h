// A surface of the compositor's that shows a part of the program's screen.
// It shows a frame only when the compositor has asked for one (nothing is
// drawn that would not be shown), and tells the compositor only what
// changed. Whoever made it gives it the buffer to show. Its role (a window
// of the desktop's, fullscreen or not; a lock surface) belongs to whoever
// made it, who calls configured() once the compositor has said how to show
// it.
#pragma once

#include "gdi/geometry.h"
#include "host/wayland/damage_list.h"

#include <wayland-client.h>

namespace win16::wayland {

class View {
  public:
    View(wl_compositor* compositor, Rect area);
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    wl_surface* surface() const { return surface_; }
    Rect area() const { return area_; } // where on the screen it lies

    void configured() { configured_ = true; }
    // Part of the screen (screen coordinates) changed.
    void damage(const Rect& changed);
    // Something changed that the compositor will show when given a frame.
    bool ready() const { return configured_ && !frame_ && !unsent_.empty(); }
    // Shows buffer, the view's area as it is now, telling what changed.
    void commit(wl_buffer* buffer);

  private:
    static const wl_callback_listener frame_listener;

    Rect area_;
    wl_surface* surface_;
    wl_callback* frame_ = nullptr;
    bool configured_ = false;
    DamageList unsent_; // what the compositor has not been told of
};

} // namespace win16::wayland
