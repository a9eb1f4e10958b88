// The layer's settings, read once from the WIN16_* environment variables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win16 {

struct Config {
    std::string host;               // WIN16_HOST: "x11", "wayland", "headless" or empty (choose)
    std::string screen;             // WIN16_SCREEN: "WIDTHxHEIGHT" or empty
    std::string windir;             // WIN16_WINDIR, else the program's folder chosen at start
    std::string script;             // WIN16_SCRIPT: the headless host's input script
    std::optional<long long> clock; // WIN16_CLOCK: headless calendar start, seconds
    std::string trace;              // WIN16_TRACE: trace file, empty for none
    std::string fail;               // WIN16_FAIL: comma-separated names of calls to fail
};

// The settings of this process. Tests may change them before first use of
// the part of the layer that reads them.
Config& config();

// The user's folder of a program's settings: $XDG_CONFIG_HOME/NAME, else
// ~/.config/NAME.
std::string user_config_folder(std::string_view name);

} // namespace win16
