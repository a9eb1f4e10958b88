// What the Wayland hosts share: the connection and the seat, the events
// queued from them, and the wait on the connection. When the compositor
// goes or ends the connection, the wait ends the program at once (status
// 1) and says why; SIGTERM, SIGINT and SIGHUP end it at its next wait
// (status 128 + the signal).
#pragma once

#include "host/host.h"
#include "host/stop_signals.h"
#include "host/wall_clock.h"
#include "host/wayland/connection.h"
#include "host/wayland/seat.h"
#include "sound/audio_output.h"

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace win16::wayland {

class Client : public Host {
  public:
    ~Client() override;

    std::optional<HostEvent> wait_event(uint64_t deadline_ms) override;
    uint64_t now_ms() const override { return clock_.now_ms(); }
    long long calendar_seconds() const override { return WallClock::calendar_seconds(); }

    Point cursor_pos() const override { return seat_->cursor(); }
    void set_cursor_pos(Point p) override { seat_->set_cursor(p); }
    AudioOutput* audio() override { return audio_.get(); }
    // The mode is the one the host was made for.
    void set_fullscreen(bool) override {}

  protected:
    Client() = default;

    // The connection, or false with the reason in error.
    bool connect(std::string& error);
    // The seat and the sound, once the screen's size is known; false, with
    // the reason in error, when the compositor went meanwhile.
    bool start(Size screen, Seat::TargetOf target_of, std::string& error);
    // After every batch of the compositor's events, and when the program
    // presents: views draw what changed.
    virtual void after_events() = 0;
    // Before the wait returns and the program draws again.
    virtual void before_drawing() {}
    // Waits for the compositor's next events, and handles them.
    void wait_for_compositor();
    // Sends what was asked of the compositor.
    void flush();
    // Ends the program at its next wait, saying why.
    void fail(const std::string& why);

    const Globals& globals() const { return connection_->globals(); }

    std::unique_ptr<Connection> connection_;
    std::unique_ptr<Seat> seat_;
    std::deque<HostEvent> events_;

  private:
    void settle();
    // Reads and handles what the compositor sent, waiting up to timeout_ms
    // (-1: no limit) for it.
    void pump(int timeout_ms);
    [[noreturn]] void lost();
    [[noreturn]] void end(int status);

    std::unique_ptr<AudioOutput> audio_;
    StopSignals signals_;
    std::string failure_;
    WallClock clock_;
    uint64_t last_read_ms_ = UINT64_MAX;
};

} // namespace win16::wayland
