/*
 * Finds an account without root rights for tests to use, and checks or hands over files for it. A
 * caller that is not root gets its own ids back and no account is made; root looks the test
 * account up and creates it when missing. Commands run in a forked child, so a change of user
 * never touches the test process.
 */
#include "support/plain_user.h"

#include <chrono>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support {
namespace {

constexpr const char* user_name = "quivera-test";

std::optional<PlainUser> user_named(const char* name) {
    if (const passwd* entry = getpwnam(name))
        return PlainUser{static_cast<int>(entry->pw_uid), static_cast<int>(entry->pw_gid)};
    return std::nullopt;
}

// Runs the command, as the user if one is given; its exit status, -1 when
// it could not be run.
int run_command(std::vector<std::string> argv, const PlainUser* as = nullptr) {
    std::vector<char*> args;
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        // Groups and gid change before the uid, because giving up root first would take away the
        // right to change them. A failed step exits, so the command never runs with the wrong
        // rights.
        if (as && (setgroups(0, nullptr) != 0 || setgid(as->gid) != 0 || setuid(as->uid) != 0))
            _exit(126);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    // Death by a signal also gives -1, while a failed exec reads as 127.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

std::optional<PlainUser> find_plain_user(std::string& why) {
    if (geteuid() != 0)
        return PlainUser{static_cast<int>(geteuid()), static_cast<int>(getegid())};
    // Tests that run at once may both try; the second finds the first's.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A later attempt can succeed after why was set, so callers should test the result, not
        // why.
        if (std::optional<PlainUser> user = user_named(user_name))
            return user;
        if (run_command({"useradd", "--create-home", "--shell", "/bin/sh", user_name}) != 0)
            why = std::string("useradd ") + user_name + " failed";
        std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
    }
    return user_named(user_name);
}

bool can_run_program(const PlainUser& user) {
    return run_command({"test", "-x", ZORVANE_EXE}, &user) == 0;
}

void give_to(const PlainUser& user, const std::string& folder) {
    std::error_code ignored;
    // lchown changes a symbolic link itself, so a link in the folder does not hand over its
    // target. The first failure ends the walk and leaves the remaining entries as they were.
    if (lchown(folder.c_str(), user.uid, user.gid) != 0)
        return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored))
        if (lchown(entry.path().c_str(), user.uid, user.gid) != 0)
            return;
}

} // namespace testing_support
