// The start-up code: makes the command line that Windows would pass (the
// text after the program name, the arguments joined by single blanks,
// nothing trimmed), starts the host and the window system, loads the
// program's module and calls WinMain, whose result is the exit status.
#include "controls/control_classes.h"
#include "host/host.h"
#include "kernel/clock.h"
#include "kernel/instance_lock.h"
#include "kernel/module.h"
#include "kernel/program.h"
#include "sound/sound.h"
#include "text/ansi.h"
#include "window/state.h"

#include <windows.h>

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <sys/prctl.h>

namespace {

std::string command_line(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return win16::text::utf8_to_ansi(line);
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
    std::string line = command_line(argc, argv);
    bool run = win16::is_run_command(line);

    std::unique_ptr<win16::Host> host =
        win16::create_host(run ? win16::HostMode::Fullscreen : win16::HostMode::Desktop);
    if (!host)
        return 1; // the host has said why
    HostLinks links(*host);
    win16::window::Session session(*host);
    win16::controls::register_control_classes();

    HINSTANCE instance = win16::load_program_module();
    const win16::Module* module = win16::find_module(instance);
    // Only a saver's run start asks whether another one runs.
    std::optional<win16::InstanceLock> lock;
    if (run && module && win16::is_screen_saver(module->definition->description))
        lock.emplace(module->definition->name);
    HINSTANCE previous = lock && lock->held_elsewhere() ? instance : HINSTANCE{0};

    return WinMain(instance, previous, line.data(), SW_SHOWNORMAL);
}
