// Runs the real zorvane on the headless host, as the end-to-end tests do.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct RunOptions {
    std::vector<std::string> args; // the saver's command line
    std::string script;            // the headless host's input script
    std::string windir;            // the Windows directory (control.ini)
    int width = 640;
    int height = 480;
    long long clock = 1700000000;                // calendar seconds at the start
    std::map<std::string, std::string> env = {}; // more WIN16_* settings, e.g. WIN16_FAIL
    std::string program = {};                    // "": the built zorvane; else an installed copy
    std::vector<std::string> launcher = {};      // a command that starts the program, e.g. a script
    std::string cwd = {};                        // where it starts ("": where the test runs)
    int uid = -1;                                // run as this user (tests running as root)...
    int gid = -1;                                // ... and group; -1: as the test
    std::function<void(int pid)> started = {};   // told the program's process id once it runs
};

struct RunResult {
    int exit_code = -1; // -1 when the program did not exit by itself
    std::string out;
    std::string err;
    std::vector<std::string> trace; // the trace, one line each
};

// Safe to call from several threads at once.
RunResult run_zorvane(const RunOptions& options);

// An RGB picture read back from a PNG screenshot.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    uint32_t pixel(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
};

// False when the file is missing or not a PNG.
bool read_picture(const std::string& path, Picture& picture);

} // namespace testing_support
