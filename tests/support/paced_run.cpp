/*
 * Runs the program with its trace going into a named pipe, which a reader thread splits into lines
 * and hands to the test's callback. Nothing is drained while the callback runs, so the program
 * stops once its writes no longer fit. The callback runs on the reader thread while the caller is
 * still inside run_zorvane, so data they share needs guarding.
 */
#include "support/paced_run.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

void TracePipe::wait_until_held() const {
    // Trace lines are far shorter than this; a write that does not fit waits.
    constexpr int room_for_a_line = 1024;
    int size = fcntl(fd_, F_GETPIPE_SZ);
    for (;;) {
        int queued = 0;
        // With a 65536-byte pipe this returns once more than 64512 bytes are unread. It also
        // returns at once when the size or the fill cannot be read.
        if (size <= 0 || ioctl(fd_, FIONREAD, &queued) != 0 || size - queued < room_for_a_line)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

RunResult run_paced(RunOptions options,
                    const std::function<void(const std::string&, TracePipe&)>& on_line) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvane-pipe-XXXXXX").string();
    std::string dir = mkdtemp(pattern.data()) ? pattern : "/tmp";
    std::string fifo = dir + "/trace";
    mkfifo(fifo.c_str(), 0600);
    if (options.uid >= 0) {
        [[maybe_unused]] int ignored = chown(dir.c_str(), options.uid, options.gid);
        ignored = chown(fifo.c_str(), options.uid, options.gid);
    }
    options.env["WIN16_TRACE"] = fifo;

    std::vector<std::string> trace;
    std::atomic<int> pid{0};
    std::thread reader([&] {
        // This open blocks until a writer opens the pipe, so it cannot be done on the thread that
        // starts the program.
        int fd = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        TracePipe pipe(fd, pid);
        // Carries a partial line over to the next read: "ab\ncd" and then "e\n" give "ab" and
        // "cde".
        std::string pending;
        char chunk[4096];
        for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;) {
            pending.append(chunk, static_cast<size_t>(got));
            for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                on_line(line, pipe);
                trace.push_back(line);
            }
        }
        close(fd);
    });
    auto started = options.started;
    options.started = [&](int child) {
        pid = child;
        if (started)
            started(child);
    };
    RunResult run = run_zorvane(options);
    // Should the program never have opened the pipe, this lets the reader go.
    if (int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0)
        close(fd);
    // The reader appends to trace, so it must have ended before trace is copied.
    reader.join();
    run.trace = trace;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return run;
}

} // namespace testing_support
