// Whether another instance of a module runs: the hPrevInstance that WinMain
// gets. Only a screen saver started to run (not to be set up) asks: two
// savers must not cover one screen at once, while setup may always open.
#pragma once

#include <string>
#include <string_view>

namespace win16 {

// "/s", "-s" or "s", in either case and compared whole: a screen saver's run command.
bool is_run_command(std::string_view command_line);

// A screen saver's module description begins with "SCRNSAVE".
bool is_screen_saver(std::string_view description);

// A lock of one user on one display, named after the module, held while
// this object lives: a socket in Linux's abstract namespace, which leaves
// nothing behind however the process ends. A name that another user holds
// is no other instance of ours (it cannot be told from squatting), and a
// lock that cannot be had lets the start go ahead: a saver that refused
// would leave the screen unlocked.
class InstanceLock {
  public:
    InstanceLock(std::string_view module_name, std::string_view display);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another process of this user (or another lock in this one) holds it.
    bool held_elsewhere() const { return held_elsewhere_; }
    // The socket's name, without the leading NUL of the abstract namespace.
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    int fd_ = -1;
    bool held_elsewhere_ = false;
};

} // namespace win16
