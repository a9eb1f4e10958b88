// Timers. A due timer becomes one WM_TIMER when the queue has nothing else
// to give; it is due again one interval after the time it was due, so that
// a 25 ms timer gives 40 messages a second however late each one is taken.
// A timer that fell behind by more than an interval skips what it missed
// and gives one message, never a burst.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace win16::window {

struct MessageFilter;

class TimerList {
  public:
    // The timer's id (a new one for hwnd 0), or 0 when none can be made.
    UINT set(HWND hwnd, UINT id, UINT interval, TIMERPROC proc, uint64_t now);
    bool kill(HWND hwnd, UINT id);
    void kill_all(HWND hwnd);
    void clear() { timers_.clear(); }
    // True when hwnd's timer id runs with proc.
    bool runs(HWND hwnd, UINT id, TIMERPROC proc) const;

    // When the next timer is due, if any runs.
    std::optional<uint64_t> next_due() const;
    // WM_TIMER for the first due timer that passes the filter. Taking it
    // (remove) starts the timer's next interval.
    std::optional<MSG> take_due(uint64_t now, const MessageFilter& filter, bool remove);

  private:
    struct Timer {
        HWND hwnd;
        UINT id;
        uint64_t interval;
        uint64_t due;
        TIMERPROC proc;
    };
    std::vector<Timer> timers_;
    UINT next_id_ = 1;
};

} // namespace win16::window
