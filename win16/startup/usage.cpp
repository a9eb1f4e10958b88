#include "startup/usage.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace win16 {
namespace {

struct Form {
    const char* arguments;
    const char* meaning;
};

constexpr Form forms[] = {
    {"/s", "run the screen saver"},
    {"/c", "open its setup dialog (so does any other command line)"},
    {"--root", "draw into the X root window (hack mode)"},
    {"--window-id ID", "draw into the X window ID (hack mode)"},
    {"--help", "show this text"},
};

constexpr const char* details = R"(
/s, -s and s are one, and so are /c, -c and c. With XSCREENSAVER_WINDOW set, as
the xscreensaver daemon sets it, the saver draws into that window; SIGTERM ends it.

Running, the saver ends at a key, a click, or a mouse move of more than 3 pixels
after the first one (which only sets the point it measures from). With Password
Protected set up, the password is asked first.

Settings: control.ini in $WIN16_WINDIR, else $XDG_CONFIG_HOME/win16 or ~/.config/win16.
WIN16_HOST chooses the host: x11, wayland or headless (no display; input from the
script in WIN16_SCRIPT). Exit status: 0 after running, 1 after setup, 2 when it
could not start. More in the manual page zorvane(1).
)";

std::string_view program_name(int argc, char** argv) {
    std::string_view name = argc > 0 && argv[0] ? argv[0] : "zorvane";
    if (size_t slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    return name;
}

} // namespace

bool print_usage_if_asked(int argc, char** argv) {
    bool asked = false;
    for (int i = 1; i < argc; ++i)
        asked = asked || std::string_view(argv[i]) == "--help";
    if (!asked)
        return false;
    const std::string name(program_name(argc, argv));
    bool first = true;
    for (const Form& form : forms) {
        std::printf("%s%s %-16s %s\n", first ? "Usage: " : "       ", name.c_str(), form.arguments,
                    form.meaning);
        first = false;
    }
    std::fputs(details, stdout);
    return true;
}

} // namespace win16
