/*
 * Keeps a host's time on the steady clock from one start point, so setting the system's date moves
 * no deadline; only the calendar time follows that date.
 */
#include "host/wall_clock.h"

#include "host/host.h"

#include <algorithm>
#include <climits>
#include <ctime>

namespace win16 {

uint64_t WallClock::now_ms() const {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

int WallClock::poll_timeout(uint64_t deadline_ms) const {
    if (deadline_ms == Host::no_deadline)
        return -1;
    auto due = start_ + std::chrono::milliseconds(deadline_ms);
    auto left = due - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero())
        return 0;
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    // A longer wait is cut to INT_MAX, about 24.8 days, so a caller must check its deadline again
    // afterwards.
    return static_cast<int>(std::min<long long>(ms, INT_MAX));
}

long long WallClock::calendar_seconds() {
    return static_cast<long long>(std::time(nullptr));
}

} // namespace win16
