#include "host/wayland/wayland_host.h"

#include "host/screen_size.h"

#include <algorithm>

namespace win16::wayland {

std::unique_ptr<WaylandHost> WaylandHost::create(std::string& error) {
    std::unique_ptr<WaylandHost> host(new WaylandHost);
    if (!host->connect(error) || !host->open_views(error))
        return nullptr;
    // No client may read a Wayland screen: the saver draws over black.
    host->device_ = std::make_unique<DamageDevice>(
        *host->screen_, [](Surface& picture) { picture.fill(picture.bounds(), 0); });
    if (!host->start(
            host->size_, [h = host.get()](wl_surface* s) { return h->target_of(s); }, error))
        return nullptr;
    return host;
}

bool WaylandHost::open_views(std::string& error) {
    const Globals& g = globals();
    std::vector<const Output*> outputs;
    std::vector<Rect> areas;
    for (const auto& output : g.outputs)
        if (Rect a = output->area(); !a.empty()) {
            outputs.push_back(output.get());
            areas.push_back(a);
        }
    if (outputs.empty()) {
        error = "the Wayland compositor shows no output to cover";
        return false;
    }
    // The screen holds every output where the compositor lays it out.
    Rect all = bounding_box(areas);
    size_ = {std::min(all.width(), max_screen_side), std::min(all.height(), max_screen_side)};
    screen_ = std::make_unique<Surface>(size_.width, size_.height);
    auto close = [this] {
        HostEvent e;
        e.kind = HostEvent::Kind::CloseRequest;
        e.x = seat_ ? seat_->cursor().x : 0, e.y = seat_ ? seat_->cursor().y : 0;
        events_.push_back(e);
    };
    for (size_t i = 0; i < outputs.size(); ++i) {
        Rect area =
            areas[i].offset(-all.left, -all.top).intersect({0, 0, size_.width, size_.height});
        if (area.empty())
            continue;
        views_.push_back(std::make_unique<View>(g.compositor, g.shm, *screen_, area));
        windows_.push_back(std::make_unique<XdgWindow>(
            g, *views_.back(), WindowOptions{"Quivera", outputs[i], nullptr}, close));
        if (dialog_area_.empty())
            dialog_area_ = area; // dialogs land on the first output
    }
    return true;
}

WaylandHost::~WaylandHost() {
    windows_.clear();
    views_.clear();
}

std::optional<Seat::Target> WaylandHost::target_of(wl_surface* surface) const {
    for (const auto& view : views_)
        if (view->surface() == surface)
            return Seat::Target{view->area(), 0};
    return std::nullopt;
}

void WaylandHost::present(std::span<const Rect> changed) {
    // The device's own record is finer than the screen's tiles; a tile
    // changed outside the device's calls counts whole.
    Damage& damage = device_->damage();
    for (const Rect& r : changed)
        if (!damage.any_in(r))
            damage.mark(r);
    std::vector<Rect> fine = damage.take();
    for (const auto& view : views_)
        for (const Rect& r : fine)
            view->damage(r);
    after_events();
    flush();
}

void WaylandHost::after_events() {
    for (const auto& view : views_) {
        std::string error;
        if (!view->draw(error))
            fail(error);
    }
}

} // namespace win16::wayland
