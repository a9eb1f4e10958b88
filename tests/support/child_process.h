// Processes that the desktop tests start beside the saver: each in a process
// group of its own, its output in files, ended and reaped when it goes, so a
// failing test leaves nothing running.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

using std::chrono::milliseconds;

// A plain (not root) user to run a process as.
struct User {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string name;
};

struct ChildSpec {
    std::vector<std::string> argv{};          // argv[0] is looked up on PATH
    std::map<std::string, std::string> env{}; // set or replaced
    std::vector<std::string> unset{};         // taken out of the environment
    bool clean_env = false;                   // start from an empty environment
    std::optional<User> user{};               // run as this user
    int fd3 = -1;                             // becomes the child's descriptor 3
};

class ChildProcess {
  public:
    explicit ChildProcess(const ChildSpec& spec);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Empty once the program runs; else why it could not be started.
    const std::string& error() const { return error_; }
    pid_t pid() const { return pid_; }
    const std::string& name() const { return name_; }

    bool running();
    // The exit status once it has ended within limit; death by a signal
    // reads as 128 + the signal, as in the shell.
    std::optional<int> wait_exit(milliseconds limit);
    void signal(int sig);
    // SIGTERM to the whole group, SIGKILL after a grace period; the status.
    int stop();

    std::string out() const;
    std::string err() const;

  private:
    bool reap(int options);

    std::string name_;
    std::string dir_;
    std::string error_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Reaps the processes that ended after their parents did and came to us
// (the tests make themselves their subreaper), so none is left a zombie.
void reap_orphans();

// Polls until ready() holds or limit has passed; whether it held.
bool wait_until(const std::function<bool()>& ready, milliseconds limit,
                milliseconds step = milliseconds(10));

// Whether a program of that name is on PATH.
bool on_path(const std::string& program);

// Runs a command line to its end (at most limit); its exit status, -1 when
// it could not be run or did not end.
int run_command(const ChildSpec& spec, milliseconds limit = milliseconds(20000),
                std::string* err = nullptr);

// The user to run a program as where root will not do (the screen-saver
// daemon refuses to run hacks as root; root ignores file permissions): the
// caller when it is not root, else "quivera-test", made when missing.
std::optional<User> plain_user(std::string& error);

// Whether the user may run the program at path (every folder on the way
// must let it through).
bool user_can_run(const User& user, const std::string& path);

// A temporary directory, removed with what it holds when it goes.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "quivera-x11");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& content, int mode = 0600) const;
    // Hands the directory and everything in it to the user.
    void give_to(const User& user) const;

  private:
    std::string path_;
};

} // namespace testing_support
