// What `--help` prints: the command-line forms, the settings and where to
// read more.
#pragma once

namespace win16 {

// True when the command line asks for help, which has then been printed on
// stdout; the program ends there with status 0.
bool print_usage_if_asked(int argc, char** argv);

} // namespace win16
