// SIGTERM, SIGINT and SIGHUP as something a host's wait can see: while a
// StopSignals lives, each of them is written to a pipe that the host polls
// beside its display, so the program ends at its next wait, cleanly. A
// second one, before that, ends the process as the signal does.
#pragma once

#include <optional>

namespace win16 {

class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Readable once a signal has come; -1 when the pipe could not be made.
    int fd() const;
    // The signal that came, if one has.
    std::optional<int> received() const;
};

} // namespace win16
