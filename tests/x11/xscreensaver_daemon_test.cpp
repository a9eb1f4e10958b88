// The saver under the real screen-saver daemon, as a plain user has it: the
// daemon runs it as a hack in its own window when told to blank the
// screen, and ends it when told to unblank. Its programs list names it as
// the README does (/s) and as the daemon's own hacks are named (--root).
#include "support/test_support.h"
#include "support/x11_saver.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace testing_support;

namespace {

// Runs a real xscreensaver daemon on a test display, as a plain user, and checks that the saver
// starts in the daemon's window and goes away again. SetUp builds a home holding the daemon's
// settings and control.ini, starts the daemon and waits until it answers, so a test body can send
// commands at once. The daemon and each command get their environment from as_user, which ties
// them to the same display and home. The executable together with the win16 folder picks out the
// hack's processes, in the test and in TearDown alike.
class UnderTheDaemon : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        std::string missing =
            missing_programs({"Xvfb", "openbox", "xscreensaver", "xscreensaver-command"});
        if (!missing.empty())
            GTEST_SKIP() << "not installed: " << missing;
        std::string why;
        std::optional<User> user = plain_user(why);
        ASSERT_TRUE(user) << why;
        user_ = *user;
        ASSERT_EQ(desktop_.start(), "");

        // The user's own home, Windows directory and copy of the program
        // when it cannot reach the build tree.
        home_ = std::make_unique<TempDir>("quivera-home");
        exe_ = zorvane_exe();
        // This has to come before the settings are written: exe_ goes into the programs line and
        // is later what processes_of looks for, so both must name the copy when one is made.
        if (!user_can_run(user_, exe_)) {
            std::filesystem::copy_file(exe_, home_->file("zorvane"));
            exe_ = home_->file("zorvane");
            chmod(exe_.c_str(), 0755);
        }
        std::filesystem::create_directory(home_->file("win16"));
        std::filesystem::create_directory(home_->file("run"));
        home_->write("win16/control.ini", saver_ini({}));
        // With mode one, selected 0 picks the first and only program, here exe_ followed by /s or
        // --root. The one-hour timeout keeps the daemon from blanking by itself during the test,
        // and without a lock -deactivate needs no password.
        home_->write(".xscreensaver", "mode: one\n"
                                      "selected: 0\n"
                                      "lock: False\n"
                                      "fade: False\n"
                                      "unfade: False\n"
                                      "splash: False\n"
                                      "dpmsEnabled: False\n"
                                      "timeout: 1:00:00\n"
                                      "programs: " +
                                          exe_ + " " + GetParam() + "\n");
        home_->give_to(user_);
        chmod(home_->path().c_str(), 0700);
        ASSERT_TRUE(user_can_run(user_, exe_)) << user_.name << " cannot run " << exe_;

        daemon_ = std::make_unique<ChildProcess>(as_user({"xscreensaver", "-no-splash"}));
        ASSERT_EQ(daemon_->error(), "");
        // It answers once it is up.
        ASSERT_TRUE(wait_until(
            [&] {
                // A daemon that has died also ends the wait, so its failure shows at once rather
                // than after 20 seconds; the check below tells the two cases apart.
                return command({"xscreensaver-command", "-time"}) == 0 || !daemon_->running();
            },
            milliseconds(20000), milliseconds(100)));
        ASSERT_TRUE(daemon_->running()) << "xscreensaver ended: " << daemon_->err();
    }

    // GoogleTest calls this even after SetUp skipped or failed, so daemon_ and home_ may still be
    // null. The daemon stops first, or it could start another hack after the list was taken.
    void TearDown() override {
        if (daemon_)
            daemon_->stop();
        // A hack the daemon left behind is ours to end.
        if (home_)
            for (pid_t pid : processes_of(exe_, home_->file("win16"))) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0); // ours: it came to us when its parent went
            }
    }

    ChildSpec as_user(std::vector<std::string> argv) const {
        ChildSpec spec = desktop_.on_display({.argv = std::move(argv), .clean_env = true});
        spec.user = user_;
        spec.env["HOME"] = home_->path();
        spec.env["USER"] = spec.env["LOGNAME"] = user_.name;
        spec.env["PATH"] = "/usr/local/bin:/usr/bin:/bin";
        spec.env["WIN16_WINDIR"] = home_->file("win16");
        spec.env["XDG_RUNTIME_DIR"] = home_->file("run");
        suppress_library_leaks(spec, *home_);
        return spec;
    }

    int command(std::vector<std::string> argv, std::string* err = nullptr) const {
        return run_command(as_user(std::move(argv)), milliseconds(20000), err);
    }

    // Members are destroyed in reverse order, so daemon_ goes before the home it uses, and
    // desktop_ goes last.
    XDesktop desktop_;
    User user_;
    std::unique_ptr<TempDir> home_;
    std::string exe_;
    std::unique_ptr<ChildProcess> daemon_;
};

TEST_P(UnderTheDaemon, ActivateRunsItInTheDaemonsWindowAndDeactivateEndsIt) {
    std::string err;
    ASSERT_EQ(command({"xscreensaver-command", "-activate"}, &err), 0) << err;

    std::vector<pid_t> hacks;
    ASSERT_TRUE(wait_until(
        [&] {
            hacks = processes_of(exe_, home_->file("win16"));
            return !hacks.empty();
        },
        milliseconds(15000), milliseconds(50)))
        << "the daemon started no zorvane as " << user_.name << "; " << daemon_->err();
    ASSERT_EQ(hacks.size(), 1u);
    struct stat owner {};
    ASSERT_EQ(stat(("/proc/" + std::to_string(hacks.front())).c_str(), &owner), 0);
    EXPECT_EQ(owner.st_uid, user_.uid) << "the hack does not run as " << user_.name;
    const std::string given = environment_value(hacks.front(), "XSCREENSAVER_WINDOW");
    ASSERT_FALSE(given.empty()) << "the hack has no XSCREENSAVER_WINDOW";
    // Base 0 takes the number in hex or decimal as its prefix says: 0x20 gives 32, and so does 32.
    const Window window = std::stoul(given, nullptr, 0);
    EXPECT_EQ(desktop_.window_class(desktop_.top_level_of(window)).second, "XScreenSaver")
        << "the window it was given is not the daemon's";

    const XRect rect = desktop_.window_rect(window);
    ASSERT_GT(rect.width, 0) << "the daemon's window " << given << " is gone";
    EXPECT_TRUE(wait_until([&] { return line_pixels(desktop_.image(rect)) > 0; },
                           milliseconds(15000), milliseconds(50)))
        << "no line in the daemon's window " << to_string(rect) << "; " << daemon_->err();

    ASSERT_EQ(command({"xscreensaver-command", "-deactivate"}, &err), 0) << err;
    EXPECT_TRUE(wait_until([&] { return processes_of(exe_, home_->file("win16")).empty(); },
                           milliseconds(10000), milliseconds(50)))
        << "zorvane still runs after -deactivate";
}

INSTANTIATE_TEST_SUITE_P(CommandLines, UnderTheDaemon, testing::Values("/s", "--root"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             // Test names may hold only letters, digits and underscores, so the
                             // switches themselves cannot serve: /s begins with a slash and
                             // becomes RunCommand, --root becomes Root.
                             return std::string(param.param[0] == '/' ? "RunCommand" : "Root");
                         });

} // namespace
