// SetTimer, KillTimer, GetTickCount, GetCurrentTime.
#include "window/timers.h"

#include "core/faults.h"
#include "core/trace.h"
#include "window/queue.h"
#include "window/state.h"

#include <algorithm>

namespace win16::window {

UINT TimerList::set(HWND hwnd, UINT id, UINT interval, TIMERPROC proc, uint64_t now) {
    // The caller's id is ignored here. If next_id_ is 1 while 1 and 2 are in use, the timer gets 3
    // and the next search starts at 4. Zero is skipped because it means failure.
    if (!hwnd) {
        // A timer without window gets an id of its own.
        auto used = [&](UINT candidate) {
            return std::any_of(timers_.begin(), timers_.end(),
                               [&](const Timer& t) { return t.hwnd == 0 && t.id == candidate; });
        };
        for (int tries = 0; tries < 0xFFFF && (next_id_ == 0 || used(next_id_)); ++tries)
            ++next_id_;
        if (next_id_ == 0 || used(next_id_))
            return 0;
        id = next_id_++;
    }
    // An interval of 0 becomes 1 ms; take_due divides by the interval, so it must not be 0.
    uint64_t step = std::max<uint64_t>(1, interval);
    // Window and id together identify a timer, and replacing a match keeps that pair unique, which
    // lets kill stop at the first one.
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    // Setting a timer again restarts it with the new interval.
    if (it != timers_.end())
        *it = Timer{hwnd, id, step, now + step, proc};
    else
        timers_.push_back(Timer{hwnd, id, step, now + step, proc});
    // A window's timer may have id 0 and is stored under it; 1 is returned only because 0 would
    // read as failure.
    return hwnd && id == 0 ? 1 : id;
}

bool TimerList::kill(HWND hwnd, UINT id) {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers_.end())
        return false;
    timers_.erase(it);
    return true;
}

void TimerList::kill_all(HWND hwnd) {
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

// dispatch_message asks this before calling, so a message taken before its timer was killed or
// given another procedure calls nothing.
bool TimerList::runs(HWND hwnd, UINT id, TIMERPROC proc) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return t.hwnd == hwnd && t.id == id && t.proc == proc;
    });
}

// The result may already lie in the past. With no timers it is empty, and get_message then waits
// without a deadline.
std::optional<uint64_t> TimerList::next_due() const {
    std::optional<uint64_t> due;
    for (const Timer& t : timers_)
        if (!due || t.due < *due)
            due = t.due;
    return due;
}

std::optional<MSG> TimerList::take_due(uint64_t now, const MessageFilter& filter, bool remove) {
    // Goes in list order, not by due time, and a due timer that the filter rejects does not hide a
    // later one.
    for (Timer& t : timers_) {
        if (t.due > now)
            continue;
        MSG msg{};
        msg.hwnd = t.hwnd;
        msg.message = WM_TIMER;
        msg.wParam = static_cast<WPARAM>(t.id);
        msg.lParam = reinterpret_cast<LPARAM>(t.proc);
        if (!filter.matches(msg))
            continue;
        if (remove) {
            // With interval 25 and due 100, taking it at 110 gives 125. Taken at 180, 125 is past
            // too, so two whole intervals and one more are added: 200, still on the beat. Without
            // remove, the timer stays due.
            t.due += t.interval;
            if (t.due <= now)
                t.due += (now - t.due) / t.interval * t.interval + t.interval;
        }
        return msg;
    }
    return std::nullopt;
}

} // namespace win16::window

using namespace win16;
using namespace win16::window;

UINT WINAPI SetTimer(HWND hwnd, UINT idTimer, UINT uTimeout, TIMERPROC tmprc) {
    trace::Call call("SetTimer", hwnd, idTimer, uTimeout, tmprc);
    if ((hwnd && !state().tree.find(hwnd)) || faults::should_fail("SetTimer"))
        return call.result(UINT{0});
    return call.result(state().timers.set(hwnd, idTimer, uTimeout, tmprc, now_ms()));
}

BOOL WINAPI KillTimer(HWND hwnd, UINT idTimer) {
    trace::Call call("KillTimer", hwnd, idTimer);
    return call.result(BOOL{state().timers.kill(hwnd, idTimer)});
}

DWORD WINAPI GetTickCount(void) {
    trace::Call call("GetTickCount");
    // The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
    return call.result(static_cast<DWORD>(now_ms()));
}

DWORD WINAPI GetCurrentTime(void) {
    trace::Call call("GetCurrentTime");
    return call.result(static_cast<DWORD>(now_ms()));
}
