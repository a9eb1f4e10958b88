#include "host/wayland/wayland_host.h"

#include "host/desktop_picture.h"
#include "host/screen_size.h"
#include "sound/sdl_audio_output.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace win16::wayland {
namespace {

constexpr Size desktop_window{800, 600};

// A wait that ends this soon (an animation's next tick) does not wake for
// what the compositor sends meanwhile (frame callbacks, released buffers,
// input): all of it is read in one go at the end. Input waits no longer
// than that for it.
constexpr int batch_ms = 30;

Rect bounding(const std::vector<Rect>& rects) {
    Rect all = rects.front();
    for (const Rect& r : rects)
        all = {std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
               std::max(all.bottom, r.bottom)};
    return all;
}

} // namespace

std::unique_ptr<WaylandHost> WaylandHost::create(HostMode mode, std::string& error) {
    std::unique_ptr<WaylandHost> host(new WaylandHost);
    host->connection_ = Connection::open(error);
    if (!host->connection_)
        return nullptr;
    host->mode_ = mode;
    if (!host->open_views(mode, error))
        return nullptr;
    host->device_ = std::make_unique<DamageDevice>(
        *host->screen_, [h = host.get()](Surface& picture) { h->draw_desktop(picture); });
    const Globals& g = host->connection_->globals();
    host->seat_ = std::make_unique<Seat>(
        g.seat, g.compositor, g.shm, host->size_,
        [h = host.get()](wl_surface* s) { return h->area_of(s); },
        [h = host.get()] { return h->now_ms(); }, host->events_);
    // The seat's abilities, and the windows' first configure.
    if (!host->connection_->round_trip()) {
        error = host->connection_->failure();
        return nullptr;
    }
    host->audio_ = open_sdl_audio();
    return host;
}

bool WaylandHost::open_views(HostMode mode, std::string& error) {
    const Globals& g = connection_->globals();
    std::vector<const Output*> outputs;
    std::vector<Rect> areas;
    for (const auto& output : g.outputs)
        if (Rect a = output->area(); !a.empty()) {
            outputs.push_back(output.get());
            areas.push_back(a);
        }
    auto close = [this] {
        HostEvent e;
        e.kind = HostEvent::Kind::CloseRequest;
        e.x = seat_ ? seat_->cursor().x : 0, e.y = seat_ ? seat_->cursor().y : 0;
        events_.push_back(e);
    };
    if (mode == HostMode::Fullscreen) {
        if (outputs.empty()) {
            error = "the Wayland compositor shows no output to cover";
            return false;
        }
        // The screen holds every output where the compositor lays it out.
        Rect all = bounding(areas);
        size_ = {std::min(all.width(), max_screen_side), std::min(all.height(), max_screen_side)};
        screen_ = std::make_unique<Surface>(size_.width, size_.height);
        for (size_t i = 0; i < outputs.size(); ++i) {
            Rect area =
                areas[i].offset(-all.left, -all.top).intersect({0, 0, size_.width, size_.height});
            if (area.empty())
                continue;
            views_.push_back(std::make_unique<View>(g.compositor, g.shm, *screen_, area));
            windows_.push_back(std::make_unique<XdgWindow>(
                g, *views_.back(), WindowOptions{"Quivera", outputs[i], nullptr}, close));
            if (dialog_area_.empty())
                dialog_area_ = area;
        }
        return true;
    }
    std::optional<Size> size = configured_screen_size(desktop_window, error);
    if (!size)
        return false;
    size_ = *size;
    screen_ = std::make_unique<Surface>(size_.width, size_.height);
    dialog_area_ = {0, 0, size_.width, size_.height};
    views_.push_back(std::make_unique<View>(g.compositor, g.shm, *screen_, dialog_area_));
    windows_.push_back(std::make_unique<XdgWindow>(
        g, *views_.back(), WindowOptions{"Quivera", nullptr, nullptr}, close));
    return true;
}

WaylandHost::~WaylandHost() {
    audio_.reset();
    seat_.reset();
    windows_.clear();
    views_.clear();
    connection_.reset();
}

std::optional<Rect> WaylandHost::area_of(wl_surface* surface) const {
    for (const auto& view : views_)
        if (view->surface() == surface)
            return view->area();
    return std::nullopt;
}

void WaylandHost::draw_desktop(Surface& picture) const {
    // No client may read a Wayland screen: a running saver draws over black.
    // The desktop's window shows the sample desktop that the headless host
    // shows.
    if (mode_ == HostMode::Desktop)
        draw_sample_desktop(picture);
    else
        picture.fill(picture.bounds(), 0);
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
    wl_display_flush(connection_->display());
}

void WaylandHost::after_events() {
    for (const auto& view : views_)
        if (draw_error_.empty() && !view->draw(draw_error_) && draw_error_.empty())
            draw_error_ = "a view could not draw";
    seat_->settle();
}

std::optional<HostEvent> WaylandHost::wait_event(uint64_t deadline_ms) {
    for (;;) {
        if (!events_.empty()) {
            HostEvent e = std::move(events_.front());
            events_.pop_front();
            return e;
        }
        if (!draw_error_.empty()) {
            std::fprintf(stderr, "Quivera: %s.\n", draw_error_.c_str());
            end(1);
        }
        if (std::optional<int> s = signals_.received())
            end(128 + *s); // as a shell tells a program ended by a signal
        uint64_t due = deadline_ms;
        if (std::optional<uint64_t> repeat = seat_->next_repeat())
            due = std::min(due, *repeat);
        int timeout = poll_timeout(due);
        pump(timeout);
        if (events_.empty() && poll_timeout(deadline_ms) == 0)
            return std::nullopt;
    }
}

void WaylandHost::pump(int timeout_ms) {
    wl_display* display = connection_->display();
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0)
            lost();
    after_events();
    if (!events_.empty())
        timeout_ms = 0;
    short out = 0;
    if (wl_display_flush(display) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display);
            lost();
        }
        out = POLLOUT; // the rest goes as the socket takes it
    }
    if (timeout_ms > 0 && timeout_ms <= batch_ms && !out) {
        pollfd signal{signals_.fd(), POLLIN, 0};
        ::poll(&signal, signals_.fd() >= 0 ? 1 : 0, timeout_ms);
        timeout_ms = 0;
    }
    pollfd fds[2] = {{connection_->fd(), static_cast<short>(POLLIN | out), 0},
                     {signals_.fd(), POLLIN, 0}};
    int ready = ::poll(fds, signals_.fd() >= 0 ? 2 : 1, timeout_ms);
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
        if (wl_display_read_events(display) < 0)
            lost();
    } else {
        wl_display_cancel_read(display);
    }
    if (wl_display_dispatch_pending(display) < 0)
        lost();
    after_events();
}

int WaylandHost::poll_timeout(uint64_t deadline_ms) const {
    if (deadline_ms == no_deadline)
        return -1;
    // Rounded up, so the wait ends at the deadline, not a little before it.
    auto due = start_ + std::chrono::milliseconds(deadline_ms);
    auto left = due - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero())
        return 0;
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<long long>(ms, INT_MAX));
}

uint64_t WaylandHost::now_ms() const {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

long long WaylandHost::calendar_seconds() const {
    return static_cast<long long>(std::time(nullptr));
}

void WaylandHost::lost() {
    std::fprintf(stderr, "Quivera: %s.\n", connection_->failure().c_str());
    end(1);
}

void WaylandHost::end(int status) {
    // No sound goes on; the compositor takes the surfaces away with the
    // connection.
    if (audio_)
        audio_->stop();
    audio_.reset();
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace win16::wayland
