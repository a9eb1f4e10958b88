/*
 * Keeps a surface in step with its part of the screen. damage() gathers changes in the view's own
 * coordinates, and commit() sends them with a buffer and asks for a frame callback. Until that
 * callback comes, ready() is false and further changes pile up for the next commit.
 */
#include "host/wayland/view.h"

#include <algorithm>

namespace win16::wayland {

const wl_callback_listener View::frame_listener = {
    .done =
        [](void* data, wl_callback* callback, uint32_t) {
            auto* view = static_cast<View*>(data);
            wl_callback_destroy(callback);
            // Makes ready() true again once there is damage.
            view->frame_ = nullptr;
        },
};

const wl_surface_listener View::surface_listener = {
    .enter = [](void* data, wl_surface*,
                wl_output* output) { static_cast<View*>(data)->outputs_.push_back(output); },
    .leave = [](void* data, wl_surface*,
                wl_output* output) { std::erase(static_cast<View*>(data)->outputs_, output); },
};

View::View(wl_compositor* compositor, Rect area)
    : compositor_(compositor), area_(area), surface_(wl_compositor_create_surface(compositor)) {
    wl_surface_add_listener(surface_, &surface_listener, this);
    // The first frame shows it all.
    damage(area);
    set_opaque_region();
}

// A pending callback holds a pointer to this view, so it must go too.
View::~View() {
    if (frame_)
        wl_callback_destroy(frame_);
    wl_surface_destroy(surface_);
}

void View::set_opaque_region() {
    // Nothing shows through: the compositor need not blend it over what
    // lies below.
    wl_region* opaque = wl_compositor_create_region(compositor_);
    // The region is in surface units: 800 screen pixels at zoom 1, scale 2 are 400 units.
    wl_region_add(opaque, 0, 0, area_.width() * zoom_ / scale_, area_.height() * zoom_ / scale_);
    wl_surface_set_opaque_region(surface_, opaque);
    wl_region_destroy(opaque);
}

void View::set_scale(int scale, int zoom) {
    // Such an old surface cannot take a buffer scale, so callers must read scale() and zoom()
    // back.
    if (wl_surface_get_version(surface_) < WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION)
        scale = zoom = 1;
    if (scale == scale_ && zoom == zoom_)
        return;
    scale_ = scale;
    zoom_ = zoom;
    wl_surface_set_buffer_scale(surface_, scale);
    set_opaque_region();
    unsent_.clear();
    unsent_.add({0, 0, area_.width(), area_.height()});
}

void View::damage(const Rect& changed) {
    Rect local = changed.intersect(area_).offset(-area_.left, -area_.top);
    if (local.empty())
        return;
    unsent_.add(local);
}

// Expects no frame pending, as ready() ensures, since frame_ is overwritten. Damage in surface
// units is rounded outwards: at zoom 1, scale 2, pixels 3 to 6 become units 1 to 3.
void View::commit(wl_buffer* buffer) {
    wl_surface_attach(surface_, buffer, 0, 0);
    // In the buffer's pixels where the compositor can take them, else in
    // the surface's units.
    if (wl_surface_get_version(surface_) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION)
        for (const Rect& r : unsent_.rects())
            wl_surface_damage_buffer(surface_, r.left * zoom_, r.top * zoom_, r.width() * zoom_,
                                     r.height() * zoom_);
    else
        for (const Rect& r : unsent_.rects())
            wl_surface_damage(surface_, r.left * zoom_ / scale_, r.top * zoom_ / scale_,
                              (r.right * zoom_ + scale_ - 1) / scale_ - r.left * zoom_ / scale_,
                              (r.bottom * zoom_ + scale_ - 1) / scale_ - r.top * zoom_ / scale_);
    unsent_.clear();
    // Requested before the commit, which is what puts the request into effect.
    frame_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frame_, &frame_listener, this);
    wl_surface_commit(surface_);
}

} // namespace win16::wayland
