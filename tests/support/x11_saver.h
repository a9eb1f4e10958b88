// The real zorvane on an X desktop: a Windows directory of its own with the
// settings a test asks for, the process, the window it shows, and what the
// tests read of its screen (its lines, its password prompt).
#pragma once

#include "support/child_process.h"
#include "support/x11_desktop.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/types.h>

namespace testing_support {

// Three lines of 40 in colours that nothing else on these desktops has
// (not the prompt's icon, not openbox, not xlogo).
inline constexpr std::array<uint32_t, 3> line_colours{0xFF8000, 0x00FFFF, 0xFF00FF};
inline constexpr const char* saver_password = "secret";

bool is_line_colour(uint32_t rgb);
int line_pixels(const Pixels& pixels);
int line_pixels(const Pixels& pixels, const XRect& where);

struct SaverSettings {
    bool protect = false; // PWProtected=1 with saver_password stored
    bool clear_screen = true;
};

// control.ini for these settings, with the password in its stored form.
std::string saver_ini(const SaverSettings& settings);

// The password prompt: its caption bar is the only thing of this colour.
bool prompt_showing(const Pixels& pixels);
// The prompt's outline on a cleared screen: everything that is neither
// black nor a line.
std::optional<XRect> prompt_box(const Pixels& pixels);

// The path of the zorvane the tests run.
std::string zorvane_exe();

// One variable of a process's environment, "" when it has none.
std::string environment_value(pid_t pid, const std::string& name);
// The running processes of the program at exe that use this Windows
// directory: ours, not those of tests beside us (a daemon's hacks).
std::vector<pid_t> processes_of(const std::string& exe, const std::string& windir);

// Under the leak checker (a sanitized build), the buffers that libdbus
// keeps until a dbus_shutdown() that SDL leaves to programs are no leak of
// ours: a suppression file in dir, named in the child's LSAN_OPTIONS.
void suppress_library_leaks(ChildSpec& spec, const TempDir& dir);

class SaverRun {
  public:
    // Starts zorvane with args on the desktop: settings in a Windows
    // directory of its own, the rest of the layer's settings cleared.
    SaverRun(const XDesktop& desktop, const SaverSettings& settings,
             const std::vector<std::string>& args = {"/s"},
             const std::map<std::string, std::string>& env = {});
    ~SaverRun();
    SaverRun(const SaverRun&) = delete;
    SaverRun& operator=(const SaverRun&) = delete;

    ChildProcess& process() { return *process_; }
    // The Windows directory, with control.ini.
    const TempDir& windir() const { return windir_; }
    // For failure messages: the exit status so far and what it wrote.
    std::string report();

    // Waits for run mode: a new viewable window at the top of the root's
    // children, over the whole root, with lines drawn. The window, or 0
    // with the reason in why.
    Window wait_until_running(std::string& why, milliseconds limit = milliseconds(15000));
    Window window() const { return window_; }
    // The saver's window is viewable, covers the root, and no window that
    // shows on the screen lies above it.
    bool on_top() const;
    // Viewable children of the root that were not there before the start.
    std::vector<TopWindow> new_windows() const;

    // Ends a protected saver as its user would: cancels a prompt that is
    // open, opens a fresh one with a key, types the password and Return.
    // The exit status, nothing (and why) when it did not end.
    std::optional<int> unlock(std::string& why);

  private:
    const XDesktop& desktop_;
    TempDir windir_;
    std::set<Window> before_;
    std::unique_ptr<ChildProcess> process_;
    Window window_ = 0;
};

} // namespace testing_support
