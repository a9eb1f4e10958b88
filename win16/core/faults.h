// Fault injection for tests: platform calls named in WIN16_FAIL fail on
// purpose, so that every failure path of the program runs on the real code.
//
// The list is comma-separated. "Name" fails every call of Name; "Name#N"
// fails only its Nth call (counting from 1). RegisterClass and
// CreateWindowEx fail only where the program calls them, not for the
// layer's own classes and windows (the controls, a dropped list).
#pragma once

#include <string_view>

namespace win16::faults {

// True when this call of the named platform function is to fail. Counts the call.
bool should_fail(std::string_view call);

// Replaces the list (tests); the environment is read only when this was never called.
void set(std::string_view list);

} // namespace win16::faults
