#include "host/wayland/view.h"

namespace win16::wayland {

const wl_callback_listener View::frame_listener = {
    .done =
        [](void* data, wl_callback* callback, uint32_t) {
            auto* view = static_cast<View*>(data);
            wl_callback_destroy(callback);
            view->frame_ = nullptr;
        },
};

View::View(wl_compositor* compositor, Rect area)
    : area_(area), surface_(wl_compositor_create_surface(compositor)) {
    // The first frame shows it all.
    damage(area);
    // Nothing shows through: the compositor need not blend it over what
    // lies below.
    wl_region* opaque = wl_compositor_create_region(compositor);
    wl_region_add(opaque, 0, 0, area.width(), area.height());
    wl_surface_set_opaque_region(surface_, opaque);
    wl_region_destroy(opaque);
}

View::~View() {
    if (frame_)
        wl_callback_destroy(frame_);
    wl_surface_destroy(surface_);
}

void View::damage(const Rect& changed) {
    Rect local = changed.intersect(area_).offset(-area_.left, -area_.top);
    if (local.empty())
        return;
    unsent_.add(local);
}

void View::commit(wl_buffer* buffer) {
    wl_surface_attach(surface_, buffer, 0, 0);
    // Buffer and surface coordinates are one: the buffer's scale is 1.
    bool buffer_damage = wl_surface_get_version(surface_) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
    auto send = buffer_damage ? wl_surface_damage_buffer : wl_surface_damage;
    for (const Rect& r : unsent_.rects())
        send(surface_, r.left, r.top, r.width(), r.height());
    unsent_.clear();
    frame_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frame_, &frame_listener, this);
    wl_surface_commit(surface_);
}

} // namespace win16::wayland
