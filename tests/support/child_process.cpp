/*
 * Runs programs for the tests, each in a process group of its own, with its output going to files
 * in a temporary directory. The constructor forks, and a pipe that closes on exec tells it whether
 * the program started. Waiting, signalling and stopping all go through reap, which records the
 * exit status once, and stop also ends what is left of the group. The remaining helpers poll for a
 * condition, look up programs and a plain user, and manage temporary directories.
 */
#include "support/child_process.h"
#include "support/test_support.h"

#include "support/plain_user.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_support {
namespace {

// mkdtemp fills in the X's of the pattern itself, so the pattern is the finished path. A failure
// gives an empty string, which the users of this function test for.
std::string make_temp_dir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// In the forked child: everything up to exec. Only async-signal-safe work
// would be strictly right here; the tests are single-threaded, so the
// environment calls are safe too.
[[noreturn]] void exec_child(const ChildSpec& spec, const std::string& out, const std::string& err,
                             int report) {
    setpgid(0, 0);
    // The order decides conflicts: a name in both unset and env ends up set, and env survives
    // clean_env.
    if (spec.clean_env)
        clearenv();
    for (const std::string& name : spec.unset)
        unsetenv(name.c_str());
    for (const auto& [name, value] : spec.env)
        setenv(name.c_str(), value.c_str(), 1);
    // The dup2 to 3 below would overwrite the report pipe if it sat there. Its copy gets a number
    // from 10 up and still closes on exec.
    if (spec.fd3 >= 0 && spec.fd3 != 3 && report == 3)
        report = fcntl(report, F_DUPFD_CLOEXEC, 10);
    // dup2 onto the same number does nothing and would leave a close-on-exec flag in place, so the
    // flag is cleared directly.
    if (spec.fd3 == 3)
        fcntl(3, F_SETFD, 0);
    else if (spec.fd3 >= 0)
        dup2(spec.fd3, 3); // the copy stays open across exec
    // The output files are opened before the change of user, since the new user may have no access
    // to the directory.
    int null_fd = open("/dev/null", O_RDONLY);
    int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(null_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    // A descriptor that already landed on 0, 1 or 2 is one of the standard streams now and must
    // stay open.
    for (int fd : {null_fd, out_fd, err_fd})
        if (fd > 2)
            close(fd);
    bool dropped = true;
    if (spec.user) {
        const User& user = *spec.user;
        // The groups go first and the user id last, because after setuid the process may no longer
        // change its groups.
        dropped = initgroups(user.name.c_str(), user.gid) == 0 && setgid(user.gid) == 0 &&
                  setuid(user.uid) == 0;
        // HOME is the one from the environment built above, and the chdir is tried with the new
        // user's rights.
        const char* home = std::getenv("HOME");
        if (dropped && (!home || chdir(home) != 0))
            dropped = chdir("/") == 0;
    }
    // Set after the change of user, which clears it: the child dies with
    // the test even when the test is killed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the change of user failed, the program must not run under the old one; the child reports
    // the error and exits.
    if (dropped) {
        std::vector<char*> argv;
        std::vector<std::string> args = spec.argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
    }
    int code = errno;
    ssize_t ignored = write(report, &code, sizeof code);
    (void)ignored;
    // _exit skips the exit handlers and stream buffers that the fork copied from the test.
    _exit(127);
}

// Whether any process is still in the process group.
bool group_alive(pid_t group) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        std::ifstream in(entry.path() / "stat");
        std::string line;
        // A process may end during the scan, and entries that aren't processes have no stat file;
        // both are skipped.
        if (!std::getline(in, line))
            continue;
        // pid (comm) state ppid pgrp ...: comm may hold blanks and parentheses.
        size_t end = line.rfind(')');
        if (end == std::string::npos)
            continue;
        // For "12 (a b) S 1 12" this leaves " S 1 12": the state, the parent and the group.
        std::istringstream fields(line.substr(end + 1));
        std::string state;
        long parent = 0, pgrp = 0;
        if (fields >> state >> parent >> pgrp && pgrp == group)
            return true;
    }
    return false;
}

} // namespace

// A failed start doesn't throw: it leaves its text in error_, so callers check that first.
ChildProcess::ChildProcess(const ChildSpec& spec)
    : name_(spec.argv.empty() ? "?" : spec.argv[0]), dir_(make_temp_dir("quivera-child")) {
    // Orphans of the processes we start come back to us, to be reaped.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    if (spec.argv.empty() || dir_.empty()) {
        error_ = "nothing to start";
        return;
    }
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        error_ = std::strerror(errno);
        return;
    }
    pid_ = fork();
    if (pid_ == 0)
        exec_child(spec, dir_ + "/out", dir_ + "/err", report[1]);
    // The parent has to close its own write end, or the read below would never see the end of the
    // pipe.
    close(report[1]);
    if (pid_ < 0) {
        error_ = std::string("fork: ") + std::strerror(errno);
        close(report[0]);
        return;
    }
    setpgid(pid_, pid_);
    int code = 0;
    // A whole int is the child's errno. A successful exec closes the pipe and the read gets 0
    // bytes.
    if (read(report[0], &code, sizeof code) == sizeof code) {
        error_ = "cannot run " + name_ + ": " + std::strerror(code);
        reap(0);
    }
    close(report[0]);
}

// The processes are stopped first, so that none is still writing to the directory being removed.
ChildProcess::~ChildProcess() {
    stop();
    std::error_code ignored;
    if (!dir_.empty())
        std::filesystem::remove_all(dir_, ignored);
}

// Returns true when there is nothing left to wait for, which includes a child that never started.
// With WNOHANG it returns false while the child runs; with 0 it blocks.
bool ChildProcess::reap(int options) {
    if (status_ || pid_ <= 0)
        return true;
    int status = 0;
    pid_t done = waitpid(pid_, &status, options);
    if (done < 0 && errno == ECHILD) {
        status_ = -1; // reaped elsewhere: ended, with the status lost
        return true;
    }
    if (done != pid_)
        return false;
    // Death by a signal follows the shell's convention: SIGKILL, 9, gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

bool ChildProcess::running() {
    return pid_ > 0 && !reap(WNOHANG);
}

// An empty result means that the child never started or was still running at the limit; it isn't
// stopped here.
std::optional<int> ChildProcess::wait_exit(milliseconds limit) {
    if (pid_ <= 0)
        return std::nullopt;
    wait_until([this] { return reap(WNOHANG); }, limit, milliseconds(5));
    return status_;
}

void ChildProcess::signal(int sig) {
    // The check reaps a child that has ended, and an unreaped one keeps its pid, so the signal
    // can't reach a stranger.
    if (running())
        kill(pid_, sig);
}

int ChildProcess::stop() {
    if (pid_ <= 0)
        return -1;
    if (running()) {
        // The negative pid addresses the whole group. It gets three seconds to end on SIGTERM
        // before SIGKILL follows.
        kill(-pid_, SIGTERM);
        if (!wait_exit(milliseconds(3000))) {
            kill(-pid_, SIGKILL);
            reap(0);
        }
    }
    // What is left of the group, orphans that came to us included. A group
    // id stays taken while the group has a member, so one found is ours.
    if (group_alive(pid_))
        kill(-pid_, SIGKILL);
    // ECHILD means that no child of ours is left in the group; until then each pass reaps one that
    // has ended.
    wait_until([this] { return waitpid(-pid_, nullptr, WNOHANG) < 0 && errno == ECHILD; },
               milliseconds(2000), milliseconds(5));
    return status_.value_or(-1);
}

std::string ChildProcess::out() const {
    return read_file(dir_ + "/out");
}

std::string ChildProcess::err() const {
    return read_file(dir_ + "/err");
}

// This takes any child that has ended, including one that a ChildProcess still owns, whose status
// then becomes -1.
void reap_orphans() {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// The condition is tested at least once, even with a limit of 0, and once more after the last
// sleep.
bool wait_until(const std::function<bool()>& ready, milliseconds limit, milliseconds step) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (ready())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(step);
    }
}

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

int run_command(const ChildSpec& spec, milliseconds limit, std::string* err) {
    ChildProcess child(spec);
    // -1 stands for a failed start as well as for a timeout. A child that is still running is
    // stopped by its destructor on return.
    std::optional<int> code = child.error().empty() ? child.wait_exit(limit) : std::nullopt;
    if (err)
        *err = child.error().empty() ? child.err() : child.error();
    return code.value_or(-1);
}

std::optional<User> plain_user(std::string& error) {
    std::optional<PlainUser> plain = find_plain_user(error);
    const passwd* entry = plain ? getpwuid(static_cast<uid_t>(plain->uid)) : nullptr;
    // An error text from find_plain_user is kept; the general one fills in only when there is
    // none.
    if (!entry) {
        if (error.empty())
            error = "there is no plain user to run as";
        return std::nullopt;
    }
    return User{entry->pw_uid, entry->pw_gid, entry->pw_name};
}

bool user_can_run(const User& user, const std::string& path) {
    // The test runs as that user, so the rights on the directories along the path count too.
    return run_command({.argv = {"test", "-x", path}, .user = user}) == 0;
}

TempDir::TempDir(const std::string& prefix) : path_(make_temp_dir(prefix)) {}

TempDir::~TempDir() {
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& content, int mode) const {
    std::string path = file(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    // The stream is a temporary and is closed by now. Setting the mode afterwards makes it exact
    // whatever the umask is, and lets a read-only file be written first.
    chmod(path.c_str(), static_cast<mode_t>(mode));
}

void TempDir::give_to(const User& user) const {
    // lchown changes a link itself and not its target, so files outside the directory keep their
    // owner. The first failure ends the work silently.
    if (lchown(path_.c_str(), user.uid, user.gid) != 0)
        return;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        if (lchown(entry.path().c_str(), user.uid, user.gid) != 0)
            return;
}

} // namespace testing_support
