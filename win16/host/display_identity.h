// Which display a program shows on, named so that two programs on one
// display agree, before any host is made: what a run lock is taken for.
#pragma once

#include <string>
#include <string_view>

namespace win16 {

// The display of the host that create_host would choose: the X display by
// its canonical name, the Wayland display's socket, or, for the headless host, whose
// screen is its session's own, the user's runtime folder (the Windows
// directory without one).
std::string display_identity();

// An X display name without what does not change the screen it names:
// "unix:0", ":0" and ":0.0" are all ":0.0".
std::string canonical_x_display(std::string_view name);

} // namespace win16
