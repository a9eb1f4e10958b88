// What the start-up code answers itself, before the program starts: the
// usage (--help), the version (--version), and a command line it cannot
// take (-h, or an option with two dashes that it does not know).
#pragma once

#include <optional>

namespace win16 {

// The exit status when the arguments asked for one of these, which has then
// been answered: 0 after the usage or the version on stdout, 2 after the
// usage on stderr. Nothing for a command line that the program takes.
std::optional<int> answer_if_asked(int argc, char** argv);

} // namespace win16
