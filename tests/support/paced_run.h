// A run of the program whose trace goes through a pipe that the test reads:
// the program can only go on while the test reads, so the test can act at a
// chosen trace line while the program waits at a known point.
#pragma once

#include "support/run_program.h"

#include <atomic>
#include <functional>
#include <string>

namespace testing_support {

// The test's end of the pipe, handed to it with each line.
class TracePipe {
  public:
    TracePipe(int fd, const std::atomic<int>& pid) : fd_(fd), pid_(pid) {}

    // The program's process id; 0 while it is not known yet.
    int pid() const { return pid_.load(); }
    // Waits until the pipe is full, so that the program is stopped in its
    // next write and stays there until the test reads again.
    void wait_until_held() const;

  private:
    int fd_;
    const std::atomic<int>& pid_;
};

// Runs the program with options, calling on_line with each trace line as it
// comes, on a thread of its own. options.env must not set WIN16_TRACE.
RunResult run_paced(RunOptions options,
                    const std::function<void(const std::string& line, TracePipe& pipe)>& on_line);

} // namespace testing_support
