// The host on a Wayland compositor, which it speaks to itself: the screen
// is a surface of this process's, shown through the compositor's surfaces
// (see View): one fullscreen on every output for a running saver, one
// ordinary window for the desktop. Input comes from the seat, the wait is
// on the connection, and SIGTERM ends the program at its next wait. When
// the compositor goes, or ends the connection, so does the program
// (status 1), at once.
//
// The host shows the screen and takes input; it locks nothing. The lock of
// a Wayland session is the compositor's (its session-lock protocol); a
// lock surface would be one more role of a View.
#pragma once

#include "gdi/surface.h"
#include "host/host.h"
#include "host/stop_signals.h"
#include "host/wayland/connection.h"
#include "host/wayland/damage_device.h"
#include "host/wayland/seat.h"
#include "host/wayland/view.h"
#include "host/wayland/xdg_window.h"
#include "sound/audio_output.h"

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace win16::wayland {

class WaylandHost final : public Host {
  public:
    // Null, with the reason in error, when there is no compositor, it lacks
    // what the host needs, or shows nothing to cover.
    static std::unique_ptr<WaylandHost> create(HostMode mode, std::string& error);
    ~WaylandHost() override;

    Size screen_size() const override { return size_; }
    gdi::Device& device() override { return *device_; }
    void present(std::span<const Rect> changed) override;

    std::optional<HostEvent> wait_event(uint64_t deadline_ms) override;
    uint64_t now_ms() const override;
    long long calendar_seconds() const override;

    void show_cursor(bool shown) override { seat_->show_cursor(shown); }
    Point cursor_pos() const override { return seat_->cursor(); }
    void set_cursor_pos(Point p) override { seat_->set_cursor(p); }

    AudioOutput* audio() override { return audio_.get(); }
    // The mode is the one the host was made for.
    void set_fullscreen(bool) override {}
    Rect dialog_area() const override { return dialog_area_; }

  private:
    WaylandHost() = default;

    bool open_views(HostMode mode, std::string& error);
    void draw_desktop(Surface& picture) const;
    std::optional<Rect> area_of(wl_surface* surface) const;
    // Reads and handles what the compositor sent, waiting up to timeout_ms
    // (-1: no limit) for it.
    void pump(int timeout_ms);
    // What follows a batch of the compositor's events: views draw, the
    // seat settles.
    void after_events();
    int poll_timeout(uint64_t deadline_ms) const;
    // The compositor is gone or ended the connection.
    [[noreturn]] void lost();
    [[noreturn]] void end(int status);

    std::unique_ptr<Connection> connection_;
    HostMode mode_ = HostMode::Desktop;
    Size size_;
    std::unique_ptr<Surface> screen_;
    std::unique_ptr<DamageDevice> device_;
    std::vector<std::unique_ptr<View>> views_;
    std::vector<std::unique_ptr<XdgWindow>> windows_;
    std::unique_ptr<Seat> seat_;
    std::deque<HostEvent> events_;
    std::unique_ptr<AudioOutput> audio_;
    StopSignals signals_;
    Rect dialog_area_;
    std::string draw_error_; // why a view could not draw, once one could not
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace win16::wayland
