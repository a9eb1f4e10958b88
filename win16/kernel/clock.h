// The calendar time that the program sees. The real clock by default;
// WIN16_CLOCK pins its start, and a host with a virtual clock moves it.
#pragma once

#include <functional>

namespace win16 {

// Replaces the source of GetCalendarTime (seconds since 1970).
void set_calendar_source(std::function<long long()> source);

} // namespace win16
