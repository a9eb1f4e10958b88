#include "host/wayland/view.h"

#include "gdi/surface.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace win16::wayland {
namespace {

// Past a few dozen rectangles a frame, the compositor does better with
// their bounding box than with each.
constexpr size_t max_damage_rects = 32;
// Changes not yet sent, as rectangles that may overlap; past this many
// between two frames (the compositor shows none for long), their bounding box.
constexpr size_t max_unsent_rects = 4096;

} // namespace

const wl_callback_listener View::frame_listener = {
    .done =
        [](void* data, wl_callback* callback, uint32_t) {
            auto* view = static_cast<View*>(data);
            wl_callback_destroy(callback);
            view->frame_ = nullptr;
        },
};

View::View(wl_compositor* compositor, wl_shm* shm, const Surface& screen, Rect area)
    : shm_(shm), screen_(screen), area_(area), surface_(wl_compositor_create_surface(compositor)),
      slots_{Slot{nullptr, Damage(area.width(), area.height())},
             Slot{nullptr, Damage(area.width(), area.height())}} {
    // Every buffer starts out with nothing of the screen.
    damage(area);
}

View::~View() {
    if (frame_)
        wl_callback_destroy(frame_);
    for (Slot& slot : slots_)
        slot.buffer.reset();
    wl_surface_destroy(surface_);
}

void View::damage(const Rect& changed) {
    Rect local = changed.intersect(area_).offset(-area_.left, -area_.top);
    if (local.empty())
        return;
    for (Slot& slot : slots_)
        slot.stale.mark(local);
    unsent_.push_back(local);
    if (unsent_.size() > max_unsent_rects)
        unsent_ = {bounding_box(unsent_)};
}

bool View::draw(std::string& error) {
    if (!configured_ || frame_ || unsent_.empty())
        return true;
    Slot* free = nullptr;
    for (Slot& slot : slots_)
        if (!slot.buffer || !slot.buffer->busy()) {
            free = &slot;
            break;
        }
    if (!free)
        return true; // the next release lets it draw
    if (!free->buffer) {
        free->buffer = ShmBuffer::create(shm_, {area_.width(), area_.height()}, error);
        if (!free->buffer)
            return false;
    }
    ShmBuffer& buffer = *free->buffer;
    // What changed since the buffer last showed the screen: this frame's
    // and the last one's, mostly the same cells.
    for (const Rect& r : free->stale.take()) {
        auto bytes = static_cast<size_t>(r.width()) * sizeof(uint32_t);
        for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(buffer.row(y) + r.left, screen_.row(y + area_.top) + r.left + area_.left,
                        bytes);
    }
    wl_surface_attach(surface_, buffer.buffer(), 0, 0);
    // Buffer and surface coordinates are one: the buffer's scale is 1.
    bool buffer_damage = wl_surface_get_version(surface_) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
    auto send = buffer_damage ? wl_surface_damage_buffer : wl_surface_damage;
    if (unsent_.size() > max_damage_rects)
        unsent_ = {bounding_box(unsent_)};
    for (const Rect& r : unsent_)
        send(surface_, r.left, r.top, r.width(), r.height());
    unsent_.clear();
    frame_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frame_, &frame_listener, this);
    wl_surface_commit(surface_);
    buffer.attached();
    return true;
}

} // namespace win16::wayland
