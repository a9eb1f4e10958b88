// Fault injection for tests: platform calls named in WIN16_FAIL fail on
// purpose, so that every failure path of the program runs on the real code.
//
// The list is comma-separated. "Name" fails every call of Name; "Name#N"
// fails only its Nth call (N from 1). RegisterClass and CreateWindowEx
// fail only where the program calls them, not for the layer's own classes
// and windows (the controls, a dropped list). A malformed WIN16_FAIL ends
// the program at the start, with the reason on stderr and status 2, as a
// malformed WIN16_SCREEN does.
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

// Reads WIN16_FAIL, as the start-up does before anything else: false, with
// the message to give, when it is malformed.
bool load_setting(std::string& message);

} // namespace win16::faults
