// The host on an X display for a running saver, which it holds itself: the
// screen is an X window (see ScreenWindow) that the server draws into (see
// X11Device); input comes from the server, the wait is on the connection,
// and SIGTERM ends the program at its next wait. Setup's windows stand on
// the desktop instead (see X11DesktopHost).
#pragma once

#include "host/host.h"
#include "host/stop_signals.h"
#include "host/wall_clock.h"
#include "host/x11/x11_device.h"
#include "host/x11/x11_display.h"
#include "host/x11/x11_screen_window.h"
#include "sound/audio_output.h"

#include <chrono>
#include <memory>
#include <set>
#include <string>

namespace win16::x11 {

class X11Host final : public Host {
  public:
    // Null, with the reason in error, when there is no X display to open,
    // it cannot show the program's pixels, or the screen's window cannot
    // be had (see ScreenWindow::open).
    static std::unique_ptr<X11Host> create(HostMode mode, const HostTarget& target,
                                           std::string& error);
    ~X11Host() override;

    Size screen_size() const override { return window_->size(); }
    gdi::Device& device() override { return *device_; }
    void present(std::span<const Rect>) override { unread_ |= send_requests(display_.get()); }

    std::optional<HostEvent> wait_event(uint64_t deadline_ms) override;
    uint64_t now_ms() const override { return clock_.now_ms(); }
    long long calendar_seconds() const override { return WallClock::calendar_seconds(); }

    void show_cursor(bool shown) override { window_->show_cursor(shown); }
    Point cursor_pos() const override { return cursor_; }
    void set_cursor_pos(Point p) override;

    AudioOutput* audio() override { return audio_.get(); }
    void set_fullscreen(bool) override {}
    Rect dialog_area() const override { return dialog_area_; }

    // What tests look at.
    Display* display() const { return display_.get(); }
    ::Window window() const { return window_->window(); }

  private:
    X11Host() = default;

    // The next event that Xlib holds, translated.
    std::optional<HostEvent> next_queued();
    bool unread() const {
        return unread_ || LastKnownRequestProcessed(display_.get()) != read_up_to_;
    }
    std::optional<HostEvent> translate(XEvent& event);
    // What the screen's window reports changed: a new window to draw in
    // (all of it to paint again), or a new size.
    std::optional<HostEvent> screen_changed();
    std::optional<HostEvent> key_event(XKeyEvent& key);
    std::optional<HostEvent> pointer_event(int type, const XEvent& event);
    Point to_screen(const XEvent& event, int x, int y, int x_root, int y_root) const;
    std::optional<HostEvent> exposed(const XExposeEvent& expose);
    // Ends the process at a wait, with this status.
    [[noreturn]] void end(int status);

    DisplayPtr display_;
    std::unique_ptr<ErrorHandler> errors_;
    std::unique_ptr<ScreenWindow> window_;
    std::unique_ptr<X11Device> device_;
    std::unique_ptr<AudioOutput> audio_;
    StopSignals signals_;
    Atom delete_window_ = None;
    Rect dialog_area_;
    Rect exposed_; // gathered until the last of a run of Expose events
    std::set<unsigned> keys_down_;
    Point cursor_;
    WallClock clock_;
    bool unread_ = false;          // the connection has something that Xlib has not read
    unsigned long read_up_to_ = 0; // the last request answered when it was read
    bool slept_ = false;           // the last wait slept until its deadline
};

} // namespace win16::x11
