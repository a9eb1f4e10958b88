/*
 * Settles command lines that never reach the program. One pass over the arguments notes whether
 * help or the version is wanted and whether something is unacceptable; the outcome is an exit
 * status for the caller to return, or nothing, upon which start-up goes on. The printed usage
 * comes from one table and the accepted options from another list, so a new option belongs in
 * both.
 */
#include "startup/usage.h"

#include <cstdio>
#include <optional>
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
    {"--root", "draw into XSCREENSAVER_WINDOW, else the X root window"},
    {"--window-id ID", "draw into the X window ID (hack mode)"},
    {"--version", "print the version"},
    {"--help", "show this text"},
};

// The options of two dashes that the start-up code takes; --window-id also
// takes the argument after it.
constexpr std::string_view known_options[] = {"--help", "--version", "--root", "--window-id"};

constexpr const char* details = R"(
/s, -s and s are one, and so are /c, -c and c; --root and -root are one too. With
XSCREENSAVER_WINDOW set, as screen-saver daemons set it, /s and --root draw into
that window; SIGTERM ends the saver.

Running, the saver ends at a key, a click, or a mouse move of more than 3 pixels
after the first one (which only sets the point it measures from). With Password
Protected set up, the password is asked first.

Settings: control.ini in $WIN16_WINDIR, else $XDG_CONFIG_HOME/quivera or ~/.config/quivera.
WIN16_HOST chooses the host: x11, wayland or headless (no display; input from the
script in WIN16_SCRIPT). Exit status: 0 after running, 1 after setup, 2 when it
could not start. More in the manual page zorvane(1).
)";

std::string_view program_name(int argc, char** argv) {
    std::string_view name = argc > 0 && argv[0] ? argv[0] : "zorvane";
    // What follows the last slash is the name: "/usr/games/zorvane" becomes "zorvane"; without a
    // slash it stays whole.
    if (size_t slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    return name;
}

void print_usage(std::FILE* to, const std::string& name) {
    bool first = true;
    for (const Form& form : forms) {
        // The seven blanks are as wide as "Usage: ", which lines the later forms up under the
        // first.
        std::fprintf(to, "%s%s %-16s %s\n", first ? "Usage: " : "       ", name.c_str(),
                     form.arguments, form.meaning);
        first = false;
    }
    std::fputs(details, to);
}

// Whole options only: "--window-id=5" is unknown, since the ID has to be an argument of its own.
bool is_known(std::string_view option) {
    for (std::string_view known : known_options)
        if (option == known)
            return true;
    return false;
}

} // namespace

std::optional<int> answer_if_asked(int argc, char** argv) {
    const std::string name(program_name(argc, argv));
    bool help = false, version = false, wrong = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg(argv[i]);
        help = help || arg == "--help";
        version = version || arg == "--version";
        if (arg.substr(0, 2) == "--" && !is_known(arg)) {
            // Only the first unknown option is named; the usage is printed once, after the loop.
            if (!wrong)
                std::fprintf(stderr, "%s: unknown option %s\n", name.c_str(), argv[i]);
            wrong = true;
        }
        wrong = wrong || arg == "-h";
        // Without this step "--window-id --help" would count as asking for help. As the last
        // argument it merely ends the loop.
        if (arg == "--window-id" || arg == "-window-id")
            ++i; // its window id, whatever it looks like
    }
    // A wrong command line outranks the rest: "--help --bogus" ends with 2, its usage on stderr.
    if (wrong) {
        print_usage(stderr, name);
        return 2;
    }
    if (help)
        print_usage(stdout, name);
    else if (version)
        std::printf("%s %s\n", name.c_str(), WIN16_PROGRAM_VERSION);
    else
        return std::nullopt;
    return 0;
}

} // namespace win16
