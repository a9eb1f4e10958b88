/*
 * Gives each of the program's windows a desktop window of its own, kept in a map by id, and turns
 * what the compositor does to them into events for the program. create() connects, works out the
 * screen from the outputs and starts the client. After that the program's calls look up the id,
 * and all but open() pass over one that is not in the map. Frames are drawn both when the program
 * presents and after events, since a window may not be able to show a frame at the moment it is
 * presented.
 */
#include "host/wayland/desktop_host.h"

#include "host/screen_size.h"

#include <algorithm>
#include <vector>

namespace win16::wayland {
namespace {

constexpr Size fallback_screen{1024, 768};

} // namespace

std::unique_ptr<WaylandDesktopHost> WaylandDesktopHost::create(std::string& error) {
    std::unique_ptr<WaylandDesktopHost> host(new WaylandDesktopHost);
    if (!host->connect(error))
        return nullptr;
    // The program's screen: the outputs as the compositor lays them out.
    std::vector<Rect> areas;
    for (const auto& output : host->globals().outputs)
        if (Rect a = output->area(); !a.empty())
            areas.push_back(a);
    // Starts from the first output rather than from an empty rectangle at 0,0, which would stretch
    // the union to the origin when no output lies there.
    Rect all =
        areas.empty() ? Rect{0, 0, fallback_screen.width, fallback_screen.height} : areas.front();
    for (const Rect& r : areas)
        all = {std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
               std::max(all.bottom, r.bottom)};
    host->screen_ = {std::min(all.width(), max_screen_side),
                     std::min(all.height(), max_screen_side)};
    Rect first = areas.empty() ? all : areas.front();
    // Moves the first output so that the layout's top left is 0,0. With outputs from -1920 to 0
    // and from 0 to 2560, the second of them becomes 1920 to 4480.
    host->dialog_area_ = first.offset(-all.left, -all.top);
    host->screen_device_ = std::make_unique<gdi::BlankDevice>(host->screen_);
    // The callback keeps a plain pointer to the host, which stays good when the unique_ptr is
    // moved out to the caller.
    if (!host->start(
            host->screen_, [h = host.get()](wl_surface* s) { return h->target_of(s); }, error))
        return nullptr;
    return host;
}

WaylandDesktopHost::~WaylandDesktopHost() {
    // Popups before the windows they stand beside.
    while (!windows_.empty()) {
        auto popup = std::find_if(windows_.begin(), windows_.end(),
                                  [](const auto& w) { return w.second->popup(); });
        // Each pass closes at least one window, so the loop ends. Once no popup is left, the
        // highest id goes first.
        close(popup != windows_.end() ? popup->first : windows_.rbegin()->first);
    }
}

std::optional<Seat::Target> WaylandDesktopHost::target_of(wl_surface* surface) const {
    for (const auto& [id, window] : windows_)
        if (window->surface() == surface)
            return Seat::Target{window->rect(), id};
    return std::nullopt;
}

const DesktopWindow* WaylandDesktopHost::owner_of(const HostWindowAttributes& attributes) const {
    auto it = windows_.find(attributes.owner);
    // An owner of 0 means none. An owner that is not open also gives null, and the new window is
    // then shown without one.
    return attributes.owner && it != windows_.end() ? it->second.get() : nullptr;
}

void WaylandDesktopHost::queue(HostEvent::Kind kind, HostWindowId id) {
    HostEvent e;
    e.kind = kind;
    e.window = id;
    events_.push_back(e);
}

void WaylandDesktopHost::open(HostWindowId id, const Rect& rect,
                              const HostWindowAttributes& attributes) {
    // An id that is already open is replaced: the old window and its popups go before the new one
    // is made.
    close(id);
    DesktopWindow::Events events{
        [this, id] { queue(HostEvent::Kind::CloseRequest, id); },
        // Taken away by a press outside the program: the program's own
        // answer to such a press closes it.
        [this, id] {
            // A press and its release at -1,-1, just outside the popup's top left corner, stand
            // for the press the program never saw.
            for (HostEvent::Kind kind : {HostEvent::Kind::ButtonDown, HostEvent::Kind::ButtonUp}) {
                HostEvent e;
                e.kind = kind;
                e.window = id;
                e.x = e.y = -1;
                events_.push_back(e);
            }
        }};
    windows_[id] =
        std::make_unique<DesktopWindow>(globals(), rect, attributes, owner_of(attributes),
                                        seat_->seat(), seat_->last_press(), std::move(events));
    flush();
}

void WaylandDesktopHost::place(HostWindowId id, const Rect& rect) {
    auto it = windows_.find(id);
    if (it == windows_.end())
        return;
    const Rect& was = it->second->rect();
    bool resized = rect.width() != was.width() || rect.height() != was.height();
    // A popup's place is the program's to choose, and a size is fixed with
    // the window's buffers: either is shown afresh.
    if (resized || it->second->popup()) {
        // A copy, because open() first closes this window, and the attributes it holds go with it.
        HostWindowAttributes attributes = it->second->attributes();
        open(id, rect, attributes);
        return;
    }
    it->second->moved(rect);
}

void WaylandDesktopHost::change(HostWindowId id, const HostWindowAttributes& attributes) {
    if (auto it = windows_.find(id); it != windows_.end())
        it->second->change(attributes, owner_of(attributes));
    flush();
}

void WaylandDesktopHost::close(HostWindowId id) {
    auto it = windows_.find(id);
    if (it == windows_.end())
        return;
    // A popup goes before the window it stands beside.
    std::vector<HostWindowId> popups;
    // Ids are gathered first because close() erases from the map this loop walks. Erasing other
    // entries leaves the iterator to this window valid.
    for (const auto& [other, window] : windows_)
        if (window->popup() && window->attributes().owner == id)
            popups.push_back(other);
    for (HostWindowId popup : popups)
        close(popup);
    // The seat must let go of the surface while it still exists; erasing the entry destroys the
    // window.
    seat_->forget(it->second->surface());
    windows_.erase(it);
    flush();
}

void WaylandDesktopHost::present(HostWindowId id, const Surface& pixels,
                                 std::span<const Rect> changed) {
    auto it = windows_.find(id);
    if (it == windows_.end())
        return;
    it->second->present(pixels, changed);
    std::string error;
    // Returns true as well when the window has to wait; only a real failure reaches fail().
    if (!it->second->draw(error))
        fail(error);
    flush();
}

void WaylandDesktopHost::begin_move(HostWindowId id) {
    auto it = windows_.find(id);
    if (it == windows_.end())
        return;
    // The compositor takes the press that is still held, and its release.
    HostEvent up;
    // The program is given the release here, before the move starts, so that it does not go on
    // thinking the button is down.
    up.kind = HostEvent::Kind::ButtonUp;
    up.window = id;
    up.button = HostEvent::Left;
    Point cursor = seat_->cursor();
    // From the screen to the window: a cursor at x 130 over a window whose left is 100 gives 30.
    up.x = cursor.x - it->second->rect().left;
    up.y = cursor.y - it->second->rect().top;
    events_.push_back(up);
    it->second->begin_move(seat_->seat(), seat_->last_press());
    flush();
}

// Windows whose frame had to wait get another try here, once events may have made the compositor
// ready or released a buffer.
void WaylandDesktopHost::after_events() {
    for (const auto& [id, window] : windows_) {
        std::string error;
        if (!window->draw(error))
            fail(error);
    }
}

} // namespace win16::wayland
