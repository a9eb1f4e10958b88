// The start-up code: takes what says where a running saver draws out of
// the arguments, makes the command line that Windows would pass (the text
// after the program name, the arguments joined by single blanks, nothing
// trimmed), loads the program's module, starts the host and the window
// system (not for a saver refused as the second on its display) and calls
// WinMain, whose result is the exit status.
#include "controls/control_classes.h"
#include "core/config.h"
#include "host/display_identity.h"
#include "host/host.h"
#include "host/host_target.h"
#include "kernel/clock.h"
#include "kernel/instance_lock.h"
#include "kernel/module.h"
#include "kernel/program.h"
#include "profile/windows_directory.h"
#include "sound/sound.h"
#include "startup/usage.h"
#include "text/ansi.h"
#include "window/state.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/prctl.h>

namespace {

std::string command_line(const std::vector<std::string>& args) {
    std::string line;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0)
            line += ' ';
        line += args[i];
    }
    return win16::text::utf8_to_ansi(line);
}

// Where the saver draws: the daemon's window or the arguments' (for a
// running saver only). Nothing after a message when either is malformed.
std::optional<win16::HostTarget> host_target(std::vector<std::string>& args, bool& run) {
    std::string error;
    std::optional<win16::HostTarget> target = win16::take_host_target(args, error);
    run = win16::is_run_command(command_line(args));
    if (target && run)
        target = win16::daemon_target(*target, std::getenv("XSCREENSAVER_WINDOW"), error);
    if (target && target->kind != win16::HostTarget::Kind::Own && !run) {
        error = "--root and --window-id go with /s: the running saver draws there";
        target.reset();
    }
    if (!target)
        std::fprintf(stderr, "Quivera: %s.\n", error.c_str());
    return target;
}

// The program's own settings folder, unless WIN16_WINDIR names one.
void choose_windows_directory() {
    if (!win16::config().windir.empty())
        return;
    const win16::ModuleDefinition& module = win16::program_module_definition();
    win16::profile::WindowsDirectory chosen = win16::profile::program_windows_directory(
        win16::profile::settings_folder_name(module.name, module.description));
    if (!chosen.problem.empty())
        std::fprintf(stderr, "Quivera: %s.\n", chosen.problem.c_str());
    win16::config().windir = chosen.path;
}

// Clears what the layer took from the host before the host goes.
struct HostLinks {
    explicit HostLinks(win16::Host& host) {
        win16::set_calendar_source([&host] { return host.calendar_seconds(); });
        win16::sound::set_output(host.audio());
    }
    ~HostLinks() {
        win16::sound::set_output(nullptr);
        win16::set_calendar_source([] { return static_cast<long long>(std::time(nullptr)); });
    }
    HostLinks(const HostLinks&) = delete;
    HostLinks& operator=(const HostLinks&) = delete;
};

} // namespace

int main(int argc, char** argv) {
    // Passwords pass through this process: no core dump of it, and no
    // tracing by others of the same user.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    if (std::optional<int> answered = win16::answer_if_asked(argc, argv))
        return *answered;
    choose_windows_directory();
    std::vector<std::string> args(argv + 1, argv + argc);
    bool run = false;
    std::optional<win16::HostTarget> target = host_target(args, run);
    // Not 1, which setup ends with by design: a caller can tell these apart.
    if (!target)
        return 2;
    std::string line = command_line(args);

    HINSTANCE instance = win16::load_program_module();
    const win16::Module* module = win16::find_module(instance);
    // Only a saver's run start that covers the screen asks whether another
    // one runs on this display, and before any host: the second one ends at
    // once, with nothing shown, mapped or grabbed. One that draws in a given
    // window covers nothing (a daemon runs one in each monitor's window).
    std::optional<win16::InstanceLock> lock;
    if (run && target->kind == win16::HostTarget::Kind::Own && module &&
        win16::is_screen_saver(module->definition->description))
        lock.emplace(module->definition->name, win16::display_identity());
    if (lock && lock->held_elsewhere())
        return WinMain(instance, instance, line.data(), SW_SHOWNORMAL);

    std::unique_ptr<win16::Host> host =
        win16::create_host(run ? win16::HostMode::Fullscreen : win16::HostMode::Desktop, *target);
    if (!host)
        return 2; // the host has said why
    HostLinks links(*host);
    win16::window::Session session(*host);
    win16::controls::register_control_classes();
    return WinMain(instance, HINSTANCE{0}, line.data(), SW_SHOWNORMAL);
}
