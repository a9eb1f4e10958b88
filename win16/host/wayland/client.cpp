#include "host/wayland/client.h"

#include "sound/alsa_output.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace win16::wayland {
namespace {

// A wait that ends this soon (an animation's next tick) does not wake for
// what the compositor sends meanwhile (frame callbacks, released buffers,
// input): all of it is read in one go at the end. Input waits no longer
// than that for it.
constexpr int batch_ms = 30;

} // namespace

Client::~Client() {
    audio_.reset();
    seat_.reset();
}

bool Client::connect(std::string& error) {
    connection_ = Connection::open(error);
    return connection_ != nullptr;
}

bool Client::start(Size screen, Seat::TargetOf target_of, std::string& error) {
    const Globals& g = globals();
    seat_ = std::make_unique<Seat>(
        g.seat, g.compositor, g.shm, screen, std::move(target_of), [this] { return now_ms(); },
        events_);
    // The seat's abilities, and the windows' first configure.
    if (!connection_->round_trip()) {
        error = connection_->failure();
        return false;
    }
    audio_ = std::make_unique<AlsaOutput>();
    return true;
}

void Client::flush() {
    wl_display_flush(connection_->display());
}

void Client::wait_for_compositor() {
    if (wl_display_dispatch(connection_->display()) < 0)
        lost();
}

void Client::fail(const std::string& why) {
    if (failure_.empty())
        failure_ = why.empty() ? "the Wayland host failed" : why;
}

void Client::settle() {
    after_events();
    seat_->settle();
}

std::optional<HostEvent> Client::wait_event(uint64_t deadline_ms) {
    for (;;) {
        if (!events_.empty()) {
            before_drawing();
            HostEvent e = std::move(events_.front());
            events_.pop_front();
            return e;
        }
        if (!failure_.empty()) {
            std::fprintf(stderr, "Quivera: %s.\n", failure_.c_str());
            end(1);
        }
        if (std::optional<int> s = signals_.received())
            end(128 + *s); // as a shell tells a program ended by a signal
        uint64_t due = deadline_ms;
        if (std::optional<uint64_t> repeat = seat_->next_repeat())
            due = std::min(due, *repeat);
        // Until the deadline, or until a sound has played out and its
        // device is to be closed.
        int timeout = clock_.poll_timeout(due);
        if (int sound = audio_ ? audio_->settle() : -1; sound >= 0 && timeout != 0)
            timeout = timeout < 0 ? sound : std::min(timeout, sound);
        pump(timeout);
        if (events_.empty() && clock_.poll_timeout(deadline_ms) == 0) {
            before_drawing();
            return std::nullopt;
        }
    }
}

void Client::pump(int timeout_ms) {
    wl_display* display = connection_->display();
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0)
            lost();
    settle();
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
    // A wait that does not sleep reads at once: a read that finds nothing
    // costs what a poll that looks does, and one that finds something
    // saves that poll. Within the millisecond of the last read, it does
    // not look again (the program looks after every message it handles).
    // A signal is seen at the next wait either way.
    bool readable = true;
    if (timeout_ms != 0 || out) {
        pollfd fds[2] = {{connection_->fd(), static_cast<short>(POLLIN | out), 0},
                         {signals_.fd(), POLLIN, 0}};
        int ready = ::poll(fds, signals_.fd() >= 0 ? 2 : 1, timeout_ms);
        readable = ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR));
    } else {
        readable = now_ms() != last_read_ms_;
    }
    if (!readable) {
        wl_display_cancel_read(display);
    } else {
        if (wl_display_read_events(display) < 0)
            lost();
        last_read_ms_ = now_ms();
    }
    if (wl_display_dispatch_pending(display) < 0)
        lost();
    settle();
}

void Client::lost() {
    std::fprintf(stderr, "Quivera: %s.\n", connection_->failure().c_str());
    end(1);
}

void Client::end(int status) {
    // No sound goes on; the compositor takes the surfaces away with the
    // connection.
    if (audio_)
        audio_->stop();
    audio_.reset();
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace win16::wayland
