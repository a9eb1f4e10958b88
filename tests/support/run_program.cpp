#include "support/run_program.h"

#include <png.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_support {
namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The program never needs this long; a hung run must not hang the suite.
constexpr auto run_limit = std::chrono::seconds(120);

} // namespace

RunResult run_zorvane(const RunOptions& options) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvane-run-XXXXXX").string();
    std::string dir = mkdtemp(pattern.data()) ? pattern : "/tmp";
    std::string script = dir + "/script.txt", trace = dir + "/trace.txt";
    std::string out = dir + "/out.txt", err = dir + "/err.txt";
    std::ofstream(script) << options.script;

    pid_t child = fork();
    if (child == 0) {
        setenv("WIN16_HOST", "headless", 1);
        setenv("WIN16_SCREEN",
               (std::to_string(options.width) + "x" + std::to_string(options.height)).c_str(), 1);
        setenv("WIN16_SCRIPT", script.c_str(), 1);
        setenv("WIN16_CLOCK", std::to_string(options.clock).c_str(), 1);
        setenv("WIN16_TRACE", trace.c_str(), 1);
        setenv("WIN16_WINDIR", options.windir.empty() ? dir.c_str() : options.windir.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1); // a run lock of its own
        unsetenv("WIN16_FAIL");
        for (const auto& [name, value] : options.env)
            setenv(name.c_str(), value.c_str(), 1);
        int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0)
            _exit(127);
        std::vector<std::string> words = options.launcher;
        words.push_back(options.program.empty() ? ZORVANE_EXE : options.program);
        words.insert(words.end(), options.args.begin(), options.args.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }

    RunResult result;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + run_limit;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (status != -1 && WIFEXITED(status))
        result.exit_code = WEXITSTATUS(status);
    result.out = slurp(out);
    result.err = slurp(err);
    result.trace = lines_of(slurp(trace));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return result;
}

bool read_picture(const std::string& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    bool ok = png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

} // namespace testing_support
