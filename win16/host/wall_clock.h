// The clock of a host on a real display: milliseconds since the host
// started, as Host::now_ms() counts them, and the wait for poll() that ends
// at one of them.
#pragma once

#include <chrono>
#include <cstdint>

namespace win16 {

class WallClock {
  public:
    uint64_t now_ms() const;
    // The wait for poll() that ends at deadline_ms (-1 for Host::no_deadline),
    // rounded up so that it does not end a little before; 0 once it has
    // passed.
    int poll_timeout(uint64_t deadline_ms) const;
    static long long calendar_seconds();

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace win16
