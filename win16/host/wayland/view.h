// A surface of the compositor's that shows a part of the program's screen.
// It shows a frame only when the compositor has asked for one (nothing is
// drawn that would not be shown), and tells the compositor only what
// changed. Whoever made it gives it the buffer to show. Its role (a window
// of the desktop's, fullscreen or not; a lock surface) belongs to whoever
// made it, who calls configured() once the compositor has said how to show
// it. On a scaled output its buffers hold more pixels than the surface has
// units: the screen's pixels are either the output's own (a running
// saver's) or the surface's units, each drawn as a block (a window's).
#pragma once

#include "gdi/geometry.h"
#include "host/wayland/damage_list.h"

#include <wayland-client.h>

#include <vector>

namespace win16::wayland {

class View {
  public:
    View(wl_compositor* compositor, Rect area);
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    wl_surface* surface() const { return surface_; }
    Rect area() const { return area_; } // where on the screen it lies
    int scale() const { return scale_; }
    int zoom() const { return zoom_; }
    // The buffers to come hold scale x scale pixels for each unit of the
    // surface and zoom x zoom for each pixel of the screen (1 or scale);
    // all is shown afresh.
    void set_scale(int scale, int zoom);
    // The outputs the surface is shown on, as the compositor last said.
    const std::vector<wl_output*>& outputs() const { return outputs_; }

    void configured() { configured_ = true; }
    // Part of the screen (screen coordinates) changed.
    void damage(const Rect& changed);
    // Something changed that the compositor will show when given a frame.
    bool ready() const { return configured_ && !frame_ && !unsent_.empty(); }
    // Shows buffer, the view's area as it is now, telling what changed.
    void commit(wl_buffer* buffer);

  private:
    static const wl_callback_listener frame_listener;
    static const wl_surface_listener surface_listener;
    void set_opaque_region();

    wl_compositor* compositor_;
    Rect area_;
    wl_surface* surface_;
    wl_callback* frame_ = nullptr;
    int scale_ = 1;
    int zoom_ = 1;
    bool configured_ = false;
    std::vector<wl_output*> outputs_;
    DamageList unsent_; // what the compositor has not been told of
};

} // namespace win16::wayland
