// The saver's command line, its run lock, and the input that ends run mode,
// on the real program over the headless host.
#include "support/e2e_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using testing_support::count_calls;
using testing_support::run_script;
using testing_support::RunResult;
using testing_support::starts_with;
using testing_support::TempWindowsDir;

namespace {

constexpr int kStillRunning = 3; // the script ran out while the saver ran

std::vector<std::string> calls_of(const RunResult& run, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : run.trace)
        if (starts_with(line, prefix))
            found.push_back(line);
    return found;
}

RunResult run_saver(const std::string& script) {
    return run_script({"/s"}, script);
}

TEST(RunMode, CommandLineChoosesTheMode) {
    enum Mode { Run, SetupOwned, Setup };
    struct Case {
        std::vector<std::string> args;
        std::string line; // as WinMain gets it: the arguments joined by blanks
        Mode mode;
    };
    const Case cases[] = {
        {{"/s"}, "/s", Run},
        {{"-s"}, "-s", Run},
        {{"s"}, "s", Run},
        {{"/S"}, "/S", Run},
        {{"-S"}, "-S", Run},
        {{"S"}, "S", Run},
        {{"/c"}, "/c", SetupOwned},
        {{"-c"}, "-c", SetupOwned},
        {{"c"}, "c", SetupOwned},
        {{"/C"}, "/C", SetupOwned},
        {{"-C"}, "-C", SetupOwned},
        {{}, "", Setup},
        {{""}, "", Setup},
        {{"/x"}, "/x", Setup},
        {{" /s"}, " /s", Setup},
        {{"/s "}, "/s ", Setup},
        {{"/c:1234"}, "/c:1234", Setup},
        {{"/s", "/c"}, "/s /c", Setup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("command line \"" + c.line + "\"");
        // Escape ends the saver as any key does, and cancels the setup dialog.
        RunResult run = run_script(c.args, "wait 100\nkey Escape\n");
        EXPECT_EQ(run.exit_code, c.mode == Run ? 0 : 1) << run.err;
        EXPECT_EQ(count_calls(run, "lstrcmpi(\"" + c.line + "\", \"/s\")"), 1);
        EXPECT_EQ(count_calls(run, "CreateWindowEx("), c.mode == Run ? 1 : 0);
        EXPECT_EQ(count_calls(run, "DialogBox(1, 2003, "), c.mode == Run ? 0 : 1);
        EXPECT_EQ(count_calls(run, "GetActiveWindow("), c.mode == SetupOwned ? 1 : 0);
    }
}

// A saver started by hand, to run or (mode "/c") to be set up, kept
// running until the test ends. The headless clock leaps over a wait when no
// timer is due, so setup is kept busy by steps that hold a spin arrow down.
class BackgroundSaver {
  public:
    BackgroundSaver(const std::string& runtime_dir, const std::string& windir,
                    std::string mode = "/s", const std::string& steps = "")
        : mode_(std::move(mode)) {
        // Each start has files of its own, so that two may share the directory.
        static int starts = 0;
        std::string name = runtime_dir + "/background" + std::to_string(++starts);
        script_ = name + ".script";
        ready_ = name + ".png";
        // The shot is taken once the program first waits, with its window up
        // and the run lock long taken; the wait keeps it running.
        // The steps take less than the script's day, the last wait the rest of it.
        std::ofstream(script_) << steps << "shot " << ready_ << "\nwait 86000000\n";
        pid_ = fork();
        if (pid_ == 0) {
            setenv("WIN16_HOST", "headless", 1);
            setenv("WIN16_SCRIPT", script_.c_str(), 1);
            setenv("WIN16_WINDIR", windir.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", runtime_dir.c_str(), 1);
            unsetenv("WIN16_TRACE");
            unsetenv("WIN16_FAIL");
            unsetenv("WIN16_SCREEN");
            int null_fd = open("/dev/null", O_WRONLY);
            dup2(null_fd, 1);
            dup2(null_fd, 2);
            std::string program = std::string(ZORVANE_BINARY_DIR) + "/zorvane";
            char* argv[] = {program.data(), mode_.data(), nullptr};
            execv(program.c_str(), argv);
            _exit(127);
        }
    }
    ~BackgroundSaver() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    BackgroundSaver(const BackgroundSaver&) = delete;
    BackgroundSaver& operator=(const BackgroundSaver&) = delete;

    // False when it ended before its window was up.
    bool wait_until_up() const {
        while (!std::filesystem::exists(ready_)) {
            if (!running())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

  private:
    std::string mode_;
    pid_t pid_ = -1;
    std::string script_;
    std::string ready_;
};

TEST(RunMode, SecondRunWhileOneRunsEndsAtOnceWithoutWindowButSetupStillOpens) {
    TempWindowsDir runtime;
    TempWindowsDir windir;
    auto first = std::make_unique<BackgroundSaver>(runtime.path(), windir.path());
    ASSERT_TRUE(first->wait_until_up());

    // A headless host's screen is its session's: the second run shares the
    // first one's runtime folder.
    const std::map<std::string, std::string> shared{{"XDG_RUNTIME_DIR", runtime.path()}};
    RunResult second = run_script({"/s"}, "wait 100\nkey a\nwait 100\n", windir.path(), shared);
    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_EQ(count_calls(second, "RegisterClass("), 0);
    EXPECT_EQ(count_calls(second, "CreateWindowEx("), 0);
    EXPECT_EQ(count_calls(second, "GetMessage("), 0);
    // The start-up and the clean-up around the mode still take place.
    EXPECT_EQ(count_calls(second, "SetWindowsHook("), 1);
    EXPECT_EQ(count_calls(second, "UnhookWindowsHook("), 1);

    RunResult setup = run_script({"/c"}, "wait 100\nkey Escape\n", windir.path(), shared);
    EXPECT_EQ(setup.exit_code, 1) << setup.err;
    EXPECT_EQ(count_calls(setup, "DialogBox(1, 2003, "), 1);

    // A saver in another session, with the same Windows directory, is not refused.
    RunResult elsewhere = run_script({"/s"}, "wait 100\nkey a\nwait 100\n", windir.path());
    EXPECT_EQ(elsewhere.exit_code, 0) << elsewhere.err;
    EXPECT_EQ(count_calls(elsewhere, "CreateWindowEx(", ") = 0"), 0);
    EXPECT_EQ(count_calls(elsewhere, "CreateWindowEx("), 1);

    // Only a first run that held its lock all along makes the checks mean anything.
    EXPECT_TRUE(first->running());

    // Killed, it leaves no lock behind: the next run starts.
    first.reset();
    RunResult next = run_script({"/s"}, "wait 100\nkey a\nwait 100\n", windir.path(), shared);
    EXPECT_EQ(next.exit_code, 0) << next.err;
    EXPECT_EQ(count_calls(next, "CreateWindowEx("), 1);
    for (const std::string& dir : {runtime.path(), windir.path()})
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find("run.lock"), std::string::npos)
                << entry.path();
}

// The saver window's class or the window itself cannot be made: no loop
// runs, the start fails with 2 and says why (to a locker, a saver that
// ends has unlocked), protected or not, and the clean-up after the mode
// takes place.
TEST(RunMode, NoClassOrNoWindowFailsTheStartWithTwoAndSaysWhy) {
    const struct {
        const char* fault;
        int windows_asked;
        const char* why;
    } cases[] = {{"RegisterClass", 0, "its window class could not be registered"},
                 {"CreateWindowEx", 1, "its window could not be created"}};
    for (const auto& c : cases)
        for (const char* ini : {"", "[ScreenSaver.Quivera]\nPWProtected=1\n"}) {
            SCOPED_TRACE(std::string(c.fault) + " " + ini);
            TempWindowsDir windir;
            windir.write("control.ini", ini);
            RunResult run = run_script({"/s"}, "wait 100\nkey a\nwait 100\n", windir.path(),
                                       {{"WIN16_FAIL", c.fault}});
            EXPECT_EQ(run.exit_code, 2) << run.err;
            EXPECT_NE(run.err.find(std::string("Quivera: the screen saver cannot start: ") + c.why +
                                   ".\n"),
                      std::string::npos)
                << run.err;
            EXPECT_EQ(count_calls(run, "RegisterClass("), 1);
            EXPECT_EQ(count_calls(run, "RegisterClass(", ") = 0"), 1 - c.windows_asked);
            EXPECT_EQ(count_calls(run, "CreateWindowEx("), c.windows_asked);
            EXPECT_EQ(count_calls(run, "CreateWindowEx(", ") = 0"), c.windows_asked);
            EXPECT_EQ(count_calls(run, "SetTimer("), 0);
            EXPECT_EQ(count_calls(run, "GetMessage("), 0);
            EXPECT_EQ(count_calls(run, "UnhookWindowsHook("), 1);
        }

    // Only the program's own calls fail: the setup dialog and its controls,
    // which the layer makes, still come.
    RunResult setup = run_script({"/c"}, "wait 100\nkey Escape\n", {},
                                 {{"WIN16_FAIL", "RegisterClass,CreateWindowEx"}});
    EXPECT_EQ(setup.exit_code, 1) << setup.err;
    EXPECT_EQ(count_calls(setup, "DialogBox(1, 2003, ", ") = 0"), 1);
    EXPECT_EQ(count_calls(setup, "GetDlgItem("), 5);
    EXPECT_EQ(count_calls(setup, "GetDlgItem(", ") = 0"), 0);
}

// Only a running saver counts as another instance: a locker that starts
// the saver while its setup dialog is open must still get the saver.
TEST(RunMode, RunStartWhileSetupIsOpenStillRuns) {
    TempWindowsDir runtime;
    TempWindowsDir windir;
    // The up arrow of line 1's spin bar, held down: its repeat timer runs.
    BackgroundSaver setup(runtime.path(), windir.path(), "/c", "wait 200\nmove 162 96\npress\n");
    ASSERT_TRUE(setup.wait_until_up());

    const std::map<std::string, std::string> shared{{"XDG_RUNTIME_DIR", runtime.path()}};
    RunResult run = run_script({"/s"}, "wait 100\nkey a\nwait 100\n", windir.path(), shared);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(count_calls(run, "RegisterClass(", ") = 0"), 0);
    EXPECT_EQ(count_calls(run, "CreateWindowEx("), 1);
    EXPECT_EQ(count_calls(run, "CreateWindowEx(", ") = 0"), 0);
    EXPECT_GT(count_calls(run, "GetMessage("), 0);
    EXPECT_EQ(count_calls(run, "PostMessage(", ", 16, 0, 0) = 1"), 1); // the key closed it

    // And while that saver runs, a second one is still refused.
    BackgroundSaver first(runtime.path(), windir.path());
    ASSERT_TRUE(first.wait_until_up());
    RunResult second = run_script({"/s"}, "wait 100\nkey a\nwait 100\n", windir.path(), shared);
    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_EQ(count_calls(second, "CreateWindowEx("), 0);

    EXPECT_TRUE(setup.running());
}

TEST(RunMode, MouseMovementEndsTheSaverOnlyBeyondThreePixelsFromTheReference) {
    struct Case {
        const char* moves; // after "move 100 100", which takes the reference
        int exit_code;
    };
    const Case cases[] = {
        // The first move is 360 pixels from the start, and only captures.
        {"", kStillRunning},
        {"move 103 100", kStillRunning},
        {"move 100 97", kStillRunning},
        {"move 102 101", kStillRunning},
        {"move 99 98", kStillRunning},
        {"move 104 100", 0},
        {"move 100 96", 0},
        {"move 102 102", 0},
        {"move 98 98", 0},
        // Each step is small; the distance counts from the reference.
        {"move 101 100\nmove 102 100\nmove 103 100\nmove 104 100", 0},
        {"move 103 100\nmove 106 100", 0},
        {"move 101 101\nmove 102 102", 0},
        {"move 103 100\nmove 100 100\nmove 97 100\nmove 100 103", kStillRunning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        RunResult run =
            run_saver(std::string("wait 100\nmove 100 100\nwait 50\n") + c.moves + "\nwait 100\n");
        EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
        // The cursor is hidden wherever it goes over the saver.
        EXPECT_GT(count_calls(run, "SetCursor(0)"), 0);
    }
}

TEST(RunMode, ClickEndsTheSaverAndNudgesTheCursorUp) {
    struct Case {
        const char* before; // where the cursor is; it starts at 320, 240
        const char* button;
        int message;
        std::vector<std::string> nudge;
    };
    const Case cases[] = {
        {"", "left", 0x0201, {"SetCursorPos(321, 241)", "SetCursorPos(321, 239)"}},
        {"", "right", 0x0204, {"SetCursorPos(321, 241)", "SetCursorPos(321, 239)"}},
        {"", "middle", 0x0207, {"SetCursorPos(321, 241)", "SetCursorPos(321, 239)"}},
        // In the corner the first nudge takes on neither axis: up and to the left.
        {"move 639 479\n", "left", 0x0201, {"SetCursorPos(640, 480)", "SetCursorPos(638, 478)"}},
        // At the right edge it takes on one axis: still up and to the right.
        {"move 639 0\n", "left", 0x0201, {"SetCursorPos(640, 1)", "SetCursorPos(640, -1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + "click " + c.button);
        RunResult run = run_saver(std::string("wait 100\n") + c.before + "wait 50\nclick " +
                                  c.button + "\nwait 100\n");
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(count_calls(run, "GetMessage({2, " + std::to_string(c.message) + ", "), 1);
        std::vector<std::string> nudge;
        for (const std::string& line : calls_of(run, "SetCursorPos("))
            nudge.push_back(line.substr(0, line.find(')') + 1));
        EXPECT_EQ(nudge, c.nudge);
    }
}

TEST(RunMode, AnyKeyEndsTheSaverSystemKeysToo) {
    struct Case {
        const char* key;
        std::string first_message; // the message of the key down that ends it
    };
    const Case cases[] = {
        {"a", "256, 65, "},     {"Return", "256, 13, "}, {"Space", "256, 32, "},
        {"Shift", "256, 16, "}, {"Ctrl+C", "256, 17, "}, {"Alt+X", "260, 18, "},
        {"F10", "260, 121, "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        RunResult run = run_saver(std::string("wait 100\nkey ") + c.key + "\nwait 100\n");
        EXPECT_EQ(run.exit_code, 0) << run.err;
        std::string first_key;
        for (const std::string& line : run.trace)
            if (first_key.empty() && (starts_with(line, "GetMessage({2, 256, ") ||
                                      starts_with(line, "GetMessage({2, 260, ")))
                first_key = line;
        EXPECT_TRUE(starts_with(first_key, "GetMessage({2, " + c.first_message)) << first_key;
        // One close request: the key down posts WM_CLOSE once.
        EXPECT_EQ(count_calls(run, "PostMessage(2, 16, 0, 0)"), 1);
    }
}

} // namespace
