// Fault injection for tests: platform calls named in WIN16_FAIL fail on
// purpose, so that every failure path of the program runs on the real code.
//
// The list is comma-separated. "Name" fails every call of Name; "Name#N"
// fails only its Nth call (N from 1). A malformed WIN16_FAIL ends the
// program at its first call that may fail, with the reason on stderr and
// status 1, as a malformed WIN16_SCREEN does at the start.
#pragma once

#include <string>
#include <string_view>

namespace win16::faults {

// True when this call of the named platform function is to fail. Counts the call.
bool should_fail(std::string_view call);

// Replaces the list (tests); the environment is read only when this was
// never called. A malformed list fails nothing: false, with the reason in
// error when given.
bool set(std::string_view list, std::string* error = nullptr);

} // namespace win16::faults
