/*
 * Lays the compositor's outputs out as one screen, opens a fullscreen window on each, and moves
 * frames between the drawing device and those views. Drawing goes into the shared pages through
 * device_, whose damage list present hands to the views. A view that is ready then gets a buffer
 * from pages_. Before more drawing, before_drawing makes sure the current page is drawable. views_
 * and the areas given to pages_ are filled in step, so one index names the same output in both.
 */
#include "host/wayland/wayland_host.h"

#include "host/screen_size.h"
#include "host/wayland/device_layout.h"

#include <algorithm>

namespace win16::wayland {

// The order matters: the views need the connection, and the device needs the pages that open_views
// makes. The callback keeps a bare pointer to the host, which stays valid when the unique_ptr is
// moved out.
std::unique_ptr<WaylandHost> WaylandHost::create(std::string& error) {
    std::unique_ptr<WaylandHost> host(new WaylandHost);
    if (!host->connect(error) || !host->open_views(error))
        return nullptr;
    host->device_ = std::make_unique<DamageDevice>(*host->pages_);
    if (!host->start(
            host->size_, [h = host.get()](wl_surface* s) { return h->target_of(s); }, error))
        return nullptr;
    return host;
}

bool WaylandHost::open_views(std::string& error) {
    const Globals& g = globals();
    std::vector<const Output*> outputs;
    std::vector<LogicalOutput> logical;
    for (const auto& output : g.outputs)
        if (Rect a = output->area(); !a.empty()) {
            outputs.push_back(output.get());
            logical.push_back({a, output->scale()});
        }
    if (outputs.empty()) {
        error = "the Wayland compositor shows no output to cover";
        return false;
    }
    // The screen holds every output in its own pixels.
    std::vector<Rect> areas = device_layout(logical);
    Rect all = bounding_box(areas);
    size_ = {std::min(all.width(), max_screen_side), std::min(all.height(), max_screen_side)};
    auto close = [this] {
        HostEvent e;
        e.kind = HostEvent::Kind::CloseRequest;
        e.x = seat_ ? seat_->cursor().x : 0, e.y = seat_ ? seat_->cursor().y : 0;
        events_.push_back(e);
    };
    std::vector<Rect> shown;
    for (size_t i = 0; i < outputs.size(); ++i) {
        // The screen may have been cut to max_screen_side. An output that crosses the limit keeps
        // only the part inside, and one wholly beyond it gets neither view nor window.
        Rect area = areas[i].intersect({0, 0, size_.width, size_.height});
        if (area.empty())
            continue;
        shown.push_back(area);
        views_.push_back(std::make_unique<View>(g.compositor, area));
        views_.back()->set_scale(logical[i].scale, 1);
        windows_.push_back(std::make_unique<XdgWindow>(
            g, *views_.back(), WindowOptions{"Quivera", outputs[i], nullptr}, close));
        if (dialog_area_.empty())
            dialog_area_ = area; // dialogs land on the first output
    }
    pages_ = ScreenPages::create(g.shm, size_, std::move(shown), error);
    return pages_ != nullptr;
}

// Windows go before views, since each window refers to its view and a surface must outlive its xdg
// role objects.
WaylandHost::~WaylandHost() {
    windows_.clear();
    views_.clear();
}

std::optional<Seat::Target> WaylandHost::target_of(wl_surface* surface) const {
    for (const auto& view : views_)
        if (view->surface() == surface)
            return Seat::Target{view->area(), 0, view->scale()};
    return std::nullopt;
}

void WaylandHost::present(std::span<const Rect>) {
    // The device's record holds the screen's changed tiles, more finely.
    DamageList& damage = device_->damage();
    for (const Rect& r : damage.rects())
        for (const auto& view : views_)
            view->damage(r);
    damage.clear();
    after_events();
    flush();
}

void WaylandHost::after_events() {
    for (size_t i = 0; i < views_.size(); ++i)
        if (views_[i]->ready())
            if (wl_buffer* buffer = pages_->show(i))
                views_[i]->commit(buffer);
}

// A false turn with no error means waiting for the compositor and trying again; an error ends the
// loop through fail.
void WaylandHost::before_drawing() {
    // The program draws on in a page that is not being shown.
    while (!pages_->drawable()) {
        std::string error;
        if (pages_->turn(error))
            return;
        if (!error.empty()) {
            fail(error);
            return;
        }
        wait_for_compositor();
    }
}

} // namespace win16::wayland
