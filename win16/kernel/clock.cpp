/*
 * Serves GetCalendarTime from one replaceable function. Until set_calendar_source swaps it, a
 * configured clock value comes first and the system time second; the result is narrowed to a LONG
 * on return.
 */
#include "kernel/clock.h"

#include "core/config.h"
#include "core/trace.h"

#include <windows.h>

#include <ctime>

namespace win16 {
namespace {

std::function<long long()>& calendar_source() {
    static std::function<long long()> source = [] {
        if (config().clock)
            return *config().clock;
        return static_cast<long long>(std::time(nullptr));
    };
    return source;
}

} // namespace

void set_calendar_source(std::function<long long()> source) {
    calendar_source() = std::move(source);
}

} // namespace win16

LONG WINAPI GetCalendarTime(void) {
    win16::trace::Call call("GetCalendarTime");
    return call.result(static_cast<LONG>(win16::calendar_source()()));
}
