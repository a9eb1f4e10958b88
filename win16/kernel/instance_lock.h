// Whether another instance of a module runs: the hPrevInstance that WinMain
// gets. Only a screen saver started to run (not to be set up) asks: two
// savers must not cover the screen at once, while setup may always open.
#pragma once

#include <string>
#include <string_view>

namespace win16 {

// "/s", "-s" or "s", in either case and compared whole: a screen saver's run command.
bool is_run_command(std::string_view command_line);

// A screen saver's module description begins with "SCRNSAVE".
bool is_screen_saver(std::string_view description);

// A per-user lock, named after the module, held while this object lives:
// "<MODULE>.run.lock" in $XDG_RUNTIME_DIR, or else in the Windows directory.
class InstanceLock {
  public:
    explicit InstanceLock(std::string_view module_name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another process (or another lock in this one) holds it.
    bool held_elsewhere() const { return held_elsewhere_; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    int fd_ = -1;
    bool held_elsewhere_ = false;
};

} // namespace win16
