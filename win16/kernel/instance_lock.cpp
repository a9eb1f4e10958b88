#include "kernel/instance_lock.h"

#include "core/config.h"
#include "text/ansi.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace win16 {

bool is_run_command(std::string_view command_line) {
    for (std::string_view run : {"/s", "-s", "s"})
        if (text::compare_no_case(command_line, run) == 0)
            return true;
    return false;
}

bool is_screen_saver(std::string_view description) {
    constexpr std::string_view prefix = "SCRNSAVE";
    return description.substr(0, prefix.size()) == prefix;
}

InstanceLock::InstanceLock(std::string_view module_name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string dir = runtime && *runtime ? runtime : config().windir;
    path_ = dir + "/" + std::string(module_name) + ".run.lock";
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Without a lock file there is no telling; the start goes ahead.
    if (fd_ < 0)
        return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        held_elsewhere_ = true;
        ::close(fd_);
        fd_ = -1;
    }
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_); // closing lets go of the lock; the file stays for the next run
}

} // namespace win16
