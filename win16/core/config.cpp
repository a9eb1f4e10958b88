/*
 * Turns the process's environment into one Config, built on the first call of config() and shared
 * by reference afterwards, so a variable changed later is not seen. An unset variable reads the
 * same as an empty one.
 */
#include "core/config.h"

#include <cstdlib>

namespace win16 {
namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

Config read_environment() {
    Config c;
    c.host = env("WIN16_HOST");
    c.screen = env("WIN16_SCREEN");
    c.windir = env("WIN16_WINDIR");
    c.script = env("WIN16_SCRIPT");
    std::string clock = env("WIN16_CLOCK");
    if (!clock.empty()) {
        char* end = nullptr;
        long long seconds = std::strtoll(clock.c_str(), &end, 10);
        // The number must reach the end of the text: "12x" stops at 'x' and leaves the clock
        // unset.
        if (end && *end == '\0')
            c.clock = seconds;
    }
    c.trace = env("WIN16_TRACE");
    c.fail = env("WIN16_FAIL");
    return c;
}

} // namespace

std::string user_config_folder(std::string_view name) {
    std::string xdg = env("XDG_CONFIG_HOME");
    if (!xdg.empty())
        return xdg + "/" + std::string(name);
    std::string home = env("HOME");
    return (home.empty() ? std::string(".") : home) + "/.config/" + std::string(name);
}

Config& config() {
    static Config instance = read_environment();
    return instance;
}

} // namespace win16
