/*
 * Runs a program in a child process with a temporary folder for its files, then gathers exit code,
 * output, error text and trace. The script is written first, then the environment and argument
 * arrays are built, the child is forked and polled until it ends or its time is up, and last its
 * files are read back. Output goes to files, not pipes, so a child that prints a lot does not
 * block while the parent only polls. A separate function decodes a PNG into packed RGB bytes.
 */
#include "support/run_program.h"
#include "support/test_support.h"

#include <png.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_support {
namespace {

// A closing newline adds no empty line: a text of two lines that both end in one gives two
// entries, and an empty text gives none.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The program never needs this long; a hung run must not hang the suite.
constexpr auto run_limit = std::chrono::seconds(120);

// The environment of a run: the test's own, with the run's settings.
std::vector<std::string> environment_of(const RunOptions& options, const std::string& dir,
                                        const std::string& script, const std::string& trace) {
    std::map<std::string, std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text(*entry);
        size_t equals = text.find('=');
        // Only the first equals sign splits, so A=b=c keeps b=c as its value.
        if (equals != std::string_view::npos)
            env[std::string(text.substr(0, equals))] = std::string(text.substr(equals + 1));
    }
    env["WIN16_HOST"] = "headless";
    env["WIN16_SCREEN"] = std::to_string(options.width) + "x" + std::to_string(options.height);
    env["WIN16_SCRIPT"] = script;
    env["WIN16_CLOCK"] = std::to_string(options.clock);
    env["WIN16_TRACE"] = trace;
    env["WIN16_WINDIR"] = options.windir.empty() ? dir : options.windir;
    env["XDG_RUNTIME_DIR"] = dir; // a run lock of its own
    // An inherited WIN16_FAIL is dropped; a run gets one only through options.env, which is merged
    // last and so overrides the settings above.
    env.erase("WIN16_FAIL");
    if (options.uid >= 0)
        env["HOME"] = dir;
    for (const auto& [name, value] : options.env)
        env[name] = value;
    std::vector<std::string> list;
    for (const auto& [name, value] : env)
        list.push_back(name + "=" + value);
    return list;
}

} // namespace

RunResult run_zorvane(const RunOptions& options) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvane-run-XXXXXX").string();
    std::string dir = mkdtemp(pattern.data()) ? pattern : "/tmp";
    std::string script = dir + "/script.txt", trace = dir + "/trace.txt";
    std::string out = dir + "/out.txt", err = dir + "/err.txt";
    std::ofstream(script) << options.script;
    if (options.uid >= 0) {
        // The run's folder and script are the user's; out and err are opened here.
        [[maybe_unused]] int ignored = chown(dir.c_str(), options.uid, options.gid);
        ignored = chown(script.c_str(), options.uid, options.gid);
    }

    // Everything the child needs is made before the fork: with other threads
    // running, the child may only make system calls until it execs.
    std::vector<std::string> env = environment_of(options, dir, script, trace);
    // These arrays hold pointers into the strings, so env and words must stay unchanged until the
    // exec.
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = options.launcher;
    words.push_back(options.program.empty() ? ZORVANE_EXE : options.program);
    words.insert(words.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Close-on-exec keeps these descriptors out of programs that other threads start meanwhile;
    // the dup2 copies on 1 and 2 lack the flag and survive the exec.
    int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    pid_t child = fork();
    if (child == 0) {
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0)
            _exit(127);
        // The user id goes last: once root is given up, the process may no longer change its
        // groups.
        if (options.uid >= 0 &&
            (setgroups(0, nullptr) != 0 || setgid(options.gid) != 0 || setuid(options.uid) != 0))
            _exit(126);
        // A launcher is looked for on PATH; the program is named by its path.
        if (options.launcher.empty())
            execve(argv[0], argv.data(), envp.data());
        else
            execvpe(argv[0], argv.data(), envp.data());
        // Reached only when the exec failed; _exit skips the exit handlers and stream buffers
        // copied from the parent.
        _exit(127);
    }
    close(out_fd);
    close(err_fd);
    if (child > 0 && options.started)
        options.started(child);

    RunResult result;
    // Status -1 marks a failed fork or a run killed at the limit and leaves exit_code at -1, as
    // does death by a signal.
    int status = child > 0 ? 0 : -1;
    auto deadline = std::chrono::steady_clock::now() + run_limit;
    while (child > 0 && waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Reaps the killed child, so no zombie stays.
            waitpid(child, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (status != -1 && WIFEXITED(status))
        result.exit_code = WEXITSTATUS(status);
    result.out = read_file(out);
    result.err = read_file(err);
    result.trace = lines_of(read_file(trace));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return result;
}

bool read_picture(const std::string& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Has libpng convert what the file holds to three bytes a pixel, the layout Picture::pixel
    // reads; 640 x 480 takes 921600 bytes.
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    bool ok = png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

} // namespace testing_support
