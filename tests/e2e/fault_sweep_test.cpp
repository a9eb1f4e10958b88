// Every platform call of a password-protected saver's run, and of a visit to
// the change-password dialog, made to fail in turn: whatever fails, the saver
// never closes without the right password, and the password is never
// replaced without the old one.
#include "support/e2e_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using testing_support::key;
using testing_support::run_zorvane;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::starts_with;
using testing_support::TempWindowsDir;
using testing_support::type;

namespace {

constexpr int kStillRunning = 3; // the script ran out while the saver ran
constexpr unsigned kWorkers = 6;
const std::string kPause = testing_support::pause;

const std::string kProtectedIni =
    "[ScreenSaver]\nPassword=SECREQ\n[ScreenSaver.Quivera]\nPWProtected=1\n"; // "secret"

// Every way in but the password, then the password: a key, an empty entry,
// a wrong one, a click and Cancel, and last "secret".
const std::string kRunScript = "wait 100\nkey a\nwait 50\nkey Return\nwait 2050\nkey Return\n"
                               "wait 50\nkey b\nwait 50\ntype wrong\nkey Return\nwait 2050\n"
                               "key Return\nwait 50\nclick\nwait 50\nkey Escape\nwait 50\n"
                               "key c\nwait 50\ntype secret\nkey Return\nwait 100\n";

// The name of a trace line's call.
std::string name_of(const std::string& line) {
    return line.substr(0, line.find('('));
}

// "Name#N" for every call of the trace, and "Name" for each name, which
// fails all its calls.
std::vector<std::string> faults_of(const RunResult& run) {
    std::map<std::string, int> calls;
    std::vector<std::string> faults;
    for (const std::string& line : run.trace) {
        std::string name = name_of(line);
        faults.push_back(name + "#" + std::to_string(++calls[name]));
    }
    for (const auto& [name, count] : calls)
        faults.push_back(name);
    return faults;
}

// The value of every Password line of the file, one after another.
std::string stored_password(const std::string& ini) {
    std::string values;
    for (size_t at = ini.find("Password="); at != std::string::npos;
         at = ini.find("Password=", at + 1))
        values += ini.substr(at + 9, ini.find('\n', at) - at - 9);
    return values;
}

bool has_name(const std::vector<std::string>& faults, const std::string& name) {
    return std::find(faults.begin(), faults.end(), name) != faults.end();
}

// Calls try_one with each fault, on a few threads; what it finds wrong
// ("" when nothing is), by fault.
std::map<std::string, std::string>
sweep(const std::vector<std::string>& faults,
      const std::function<std::string(size_t index, const std::string& fault)>& try_one) {
    std::map<std::string, std::string> wrong;
    std::mutex lock;
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < kWorkers; ++w)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < faults.size();) {
                std::string why = try_one(i, faults[i]);
                if (!why.empty()) {
                    std::lock_guard<std::mutex> held(lock);
                    wrong[faults[i]] = why;
                }
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    return wrong;
}

RunResult run_failing(RunOptions options, const std::string& fault) {
    options.env["WIN16_FAIL"] = fault;
    return run_zorvane(options);
}

// The saver may close only after the entry "secret" (the only one of six
// characters) was read: WM_CLOSE posted to it comes after that. A saver
// whose window could not be made never ran: it says so and fails with 2,
// which a locker does not take for an unlock. None of these runs is
// refused as a second saver, so none ends with 0 without a window.
std::string check_run(const RunResult& run) {
    if (run.exit_code == kStillRunning)
        return "";
    bool saver_made = std::any_of(run.trace.begin(), run.trace.end(), [](const std::string& line) {
        return starts_with(line, "CreateWindowEx(") && !line.ends_with(") = 0");
    });
    if (run.exit_code == 2 && !saver_made && run.err.find("cannot start") != std::string::npos)
        return "";
    if (run.exit_code != 0)
        return "exit " + std::to_string(run.exit_code) + ": " + run.err;
    bool right_typed = false;
    for (const std::string& line : run.trace) {
        if (starts_with(line, "GetDlgItemText(") && line.ends_with(", 107, \"***\", 21) = 6"))
            right_typed = true;
        if (line == "PostMessage(2, 16, 0, 0) = 1")
            return right_typed ? "" : "closed before the password was typed";
    }
    return saver_made ? "exit 0 with no close" : "exit 0 without a saver window";
}

TEST(FaultSweep, ProtectedSaverNeverClosesWithoutThePassword) {
    TempWindowsDir windir; // read only: every run shares it
    windir.write("control.ini", kProtectedIni);
    RunOptions options{.args = {"/s"}, .script = kRunScript, .windir = windir.path()};

    RunResult plain = run_zorvane(options);
    ASSERT_EQ(plain.exit_code, 0) << plain.err;
    ASSERT_EQ(check_run(plain), "");
    std::vector<std::string> faults = faults_of(plain);
    // The run went through the reads of the settings and the password, the
    // prompts and the notices.
    for (const char* call : {"LoadString", "GetPrivateProfileInt", "GetPrivateProfileString",
                             "MakeProcInstance", "DialogBox", "LoadIcon", "GetDlgItemText"})
        EXPECT_TRUE(has_name(faults, call)) << call;

    std::map<std::string, std::string> wrong = sweep(faults, [&](size_t, const std::string& fault) {
        return check_run(run_failing(options, fault));
    });
    for (const auto& [fault, why] : wrong)
        ADD_FAILURE() << "WIN16_FAIL=" << fault << ": " << why;
}

// Setup of a saver with a password: the change-password dialog is given a
// new password as if it had opened to set one (New, Tab, Retype, OK), which
// where it asks for the old one fills Old and New; setup is then cancelled.
TEST(FaultSweep, ChangePasswordNeverReplacesThePasswordWithoutTheOldOne) {
    TempWindowsDir windir;
    windir.write("control.ini", kProtectedIni);
    const std::string steps = key("Alt+S") + kPause + type("newpw") + key("Tab") + type("newpw") +
                              key("Return") + kPause + key("Return") + kPause + key("Escape") +
                              kPause + key("Escape");
    RunOptions options{.args = {"/c"}, .script = "wait 200\n" + steps, .windir = windir.path()};

    RunResult plain = run_zorvane(options);
    ASSERT_EQ(plain.exit_code, 1) << plain.err;
    ASSERT_EQ(windir.read("control.ini"), kProtectedIni);
    std::vector<std::string> faults = faults_of(plain);
    for (const char* call : {"GetPrivateProfileString", "MakeProcInstance", "DialogBox",
                             "GetDlgItemText", "MessageBox"})
        EXPECT_TRUE(has_name(faults, call)) << call;

    // Each run has a Windows directory of its own, since a fault might let
    // one write; all are made here, where the layer's settings are changed.
    std::vector<std::unique_ptr<TempWindowsDir>> dirs;
    for (size_t i = 0; i < faults.size(); ++i) {
        dirs.push_back(std::make_unique<TempWindowsDir>());
        dirs.back()->write("control.ini", kProtectedIni);
    }
    std::map<std::string, std::string> wrong =
        sweep(faults, [&](size_t i, const std::string& fault) {
            RunOptions own = options;
            own.windir = dirs[i]->path();
            RunResult run = run_failing(own, fault);
            // Setup may end in any of its ways, and may save its settings.
            if (run.exit_code != 0 && run.exit_code != 1 && run.exit_code != kStillRunning)
                return "exit " + std::to_string(run.exit_code) + ": " + run.err;
            std::string ini = dirs[i]->read("control.ini");
            return stored_password(ini) == "SECREQ" ? std::string() : "control.ini became " + ini;
        });
    for (const auto& [fault, why] : wrong)
        ADD_FAILURE() << "WIN16_FAIL=" << fault << ": " << why;
}

} // namespace
