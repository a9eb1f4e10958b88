/*
 * A handler turns a stop signal into a number in an atomic and a byte in a pipe, which received()
 * and fd() expose. Both are process-wide, so one StopSignals may live at a time. The pipe is made
 * before the handler goes in and closed after the default actions are back, so the handler has an
 * open end to write to.
 */
#include "host/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>

namespace win16 {
namespace {

constexpr std::array<int, 3> stop_signals{SIGTERM, SIGINT, SIGHUP};

int pipe_fds[2] = {-1, -1};
std::atomic<int> received_signal{0};

void note_signal(int signal_number) {
    if (received_signal.exchange(signal_number) != 0) {
        // Asked twice: the program did not get back to its wait in time.
        ::signal(signal_number, SIG_DFL);
        ::raise(signal_number);
        // The signal is blocked while its own handler runs, so the raised one strikes on return.
        return;
    }
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(pipe_fds[1], &byte, 1);
}

} // namespace

StopSignals::StopSignals() {
    received_signal = 0;
    if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : stop_signals)
        ::sigaction(s, &action, nullptr);
}

StopSignals::~StopSignals() {
    for (int s : stop_signals)
        ::signal(s, SIG_DFL);
    for (int& fd : pipe_fds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

int StopSignals::fd() const {
    return pipe_fds[0];
}

std::optional<int> StopSignals::received() const {
    int s = received_signal.load();
    if (s == 0)
        return std::nullopt;
    return s;
}

} // namespace win16
