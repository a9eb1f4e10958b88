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

// Where a running saver that was asked for `asked` draws, given
// XSCREENSAVER_WINDOW (value: its text, or null when it is not set). A
// daemon that sets it gives the saver its window whether it runs it as /s or
// as a hack's --root, so both draw there; --window-id keeps its window.
// Nothing for a malformed value.
std::optional<HostTarget> daemon_target(HostTarget asked, const char* value, std::string& error);

} // namespace win16
