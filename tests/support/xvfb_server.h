// An Xvfb server of a test's own, on the first free display, with a white
// root window.
#pragma once

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace xvfb_test {

inline bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t start = 0;
    while (start <= dirs.size()) {
        // In "/bin:/usr/bin" the first entry ends at 4 and the next starts at 5. Without a further
        // colon, end is npos and substr runs to the end of the string.
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

class Xvfb {
  public:
    explicit Xvfb(const std::string& screen = "1024x768x24") {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", "-wr", static_cast<char*>(nullptr));
            // Reached only when exec fails. _exit skips the exit handlers and stream buffers
            // inherited from the test process.
            _exit(127);
        }
        // The parent's copy of the write end must go, or the read below would never see end of
        // file when the server dies without writing.
        close(fds[1]);
        // The server writes its display number once it listens.
        char c;
        std::string number;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            display_ = ":" + number;
    }
    ~Xvfb() {
        // After a failed fork or pipe pid_ is -1, and kill(-1) would signal every process the user
        // may signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace xvfb_test
