// Where a running saver draws, from its arguments and environment, in the
// ways that screen-saver daemons and settings programs give it: --root, or
// --window-id ID (one dash also does), or XSCREENSAVER_WINDOW.
#pragma once

#include "host/host.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16 {

// Takes --root and --window-id ID out of args; with either and nothing
// else left, the saver runs ("/s" is left). Nothing, with the reason in
// error, for a malformed or doubled one.
std::optional<HostTarget> take_host_target(std::vector<std::string>& args, std::string& error);

// The window that XSCREENSAVER_WINDOW names (value: its text, or null when
// it is not set); Own when it is not set. Nothing for a malformed value.
std::optional<HostTarget> daemon_target(const char* value, std::string& error);

} // namespace win16
