// What a running saver leaves of passwords where others might look: its
// memory once the prompts are gone, a core dump or a tracer of the same
// user, and the trace file.
#include "support/e2e_support.h"
#include "support/paced_run.h"
#include "support/plain_user.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using testing_support::can_run_program;
using testing_support::find_plain_user;
using testing_support::give_to;
using testing_support::PlainUser;
using testing_support::run_paced;
using testing_support::run_script;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::starts_with;
using testing_support::TempWindowsDir;
using testing_support::TracePipe;

namespace {

constexpr int kStillRunning = 3; // the script ran out while the saver ran

const std::string kProtectedIni =
    "[ScreenSaver]\nPassword=SECREQ\n[ScreenSaver.Quivera]\nPWProtected=1\n"; // "secret"

// "hunter" key by key, so that the script the host keeps never holds it whole.
const std::string kTypeHunter = "key h\nkey u\nkey n\nkey t\nkey e\nkey r\n";

// Two prompts: "hunter" refused, then "hunter" typed and cancelled; then
// 20 s of ticks, far more trace than the pipe holds.
const std::string kTwoPrompts = "wait 100\nkey a\nwait 50\n" + kTypeHunter +
                                "key Return\nwait 50\nkey Return\nwait 100\nkey b\nwait 50\n" +
                                kTypeHunter + "key Escape\nwait 20000\n";

// The bytes of the process's memory that it can read, region by region;
// nothing when /proc/pid/mem cannot be read.
std::optional<std::vector<std::string>> memory_of(int pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    int mem = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (!maps || mem < 0)
        return std::nullopt;
    std::vector<std::string> regions;
    bool any = false;
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, name;
        fields >> range >> perms >> offset >> device >> inode >> name;
        if (perms[0] != 'r' || name == "[vvar]" || name == "[vsyscall]" || name == "[vvar_vclock]")
            continue;
        unsigned long long from = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
        unsigned long long to = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
        std::string bytes(to - from, '\0');
        ssize_t got = pread(mem, bytes.data(), bytes.size(), static_cast<off_t>(from));
        if (got > 0) {
            bytes.resize(static_cast<size_t>(got));
            regions.push_back(std::move(bytes));
            any = true;
        }
    }
    close(mem);
    if (!any)
        return std::nullopt;
    return regions;
}

// Once both prompts are gone and the saver runs on, held by the pipe, its
// memory holds neither what was typed, nor its upper-cased or encoded
// form, nor the stored password.
TEST(Secrets, MemoryOfTheRunningSaverHoldsNoPasswordOnceThePromptsAreGone) {
    TempWindowsDir windir;
    windir.write("control.ini", kProtectedIni);
    std::optional<std::vector<std::string>> memory;
    int prompts_ended = 0;
    RunResult run =
        run_paced({.args = {"/s"}, .script = kTwoPrompts, .windir = windir.path()},
                  [&](const std::string& line, TracePipe& pipe) {
                      if (!starts_with(line, "DialogBox(1, 2001, 2, ") || ++prompts_ended != 2)
                          return;
                      pipe.wait_until_held();
                      memory = memory_of(pipe.pid());
                  });
    ASSERT_EQ(run.exit_code, kStillRunning) << run.err;
    ASSERT_EQ(prompts_ended, 2);
    if (!memory)
        GTEST_SKIP() << "the saver's memory cannot be read here (it takes root)";
    // "hunter" is stored as "HUNTEW".
    for (const char* secret : {"hunter", "HUNTER", "HUNTEW", "SECREQ"}) {
        size_t found = 0;
        for (const std::string& region : *memory)
            for (size_t at = region.find(secret); at != std::string::npos;
                 at = region.find(secret, at + 1))
                ++found;
        EXPECT_EQ(found, 0u) << secret;
    }
}

// A process that may not be dumped has its /proc entries owned by root,
// whoever runs it: no core dump, and no tracer of the same user.
TEST(Secrets, SaverCannotBeDumpedOrTracedByItsUser) {
    std::string why;
    std::optional<PlainUser> user = find_plain_user(why);
    if (!user)
        GTEST_SKIP() << "no plain user to run as: " << why;
    ASSERT_TRUE(can_run_program(*user))
        << "uid " << user->uid << " cannot run the program under test: every folder on "
        << "the way to the build must let others through";
    TempWindowsDir windir;
    windir.write("control.ini", kProtectedIni);
    give_to(*user, windir.path());

    std::optional<struct stat> status;
    std::string uid_line;
    RunResult run = run_paced({.args = {"/s"},
                               .script = "wait 20000\n",
                               .windir = windir.path(),
                               .uid = user->uid,
                               .gid = user->gid},
                              [&](const std::string& line, TracePipe& pipe) {
                                  if (status || !starts_with(line, "SetTimer("))
                                      return;
                                  std::string proc = "/proc/" + std::to_string(pipe.pid());
                                  struct stat info;
                                  if (stat((proc + "/status").c_str(), &info) == 0)
                                      status = info;
                                  std::ifstream in(proc + "/status");
                                  for (std::string text; std::getline(in, text);)
                                      if (starts_with(text, "Uid:"))
                                          uid_line = text;
                              });
    ASSERT_EQ(run.exit_code, kStillRunning) << run.err;
    ASSERT_TRUE(status.has_value());
    // It runs as the user, and its entries are root's all the same.
    std::istringstream uids(uid_line.substr(4));
    int real_uid = -1;
    uids >> real_uid;
    EXPECT_EQ(real_uid, user->uid) << uid_line;
    EXPECT_EQ(status->st_uid, 0u);
}

TEST(Secrets, TraceFileIsTheUsersAlone) {
    // A new file, and one that was there readable by all.
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing" : "new");
        TempWindowsDir windir;
        windir.write("control.ini", kProtectedIni);
        const std::string trace = windir.file("trace.txt");
        if (existing) {
            std::ofstream(trace) << "an older trace\n";
            chmod(trace.c_str(), 0644);
        }
        mode_t old_mask = umask(022);
        RunResult run = run_script({"/s"}, "wait 100\n", windir.path(), {{"WIN16_TRACE", trace}});
        umask(old_mask);
        EXPECT_EQ(run.exit_code, kStillRunning) << run.err;
        struct stat info;
        ASSERT_EQ(stat(trace.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        std::ifstream in(trace);
        std::string first;
        std::getline(in, first);
        EXPECT_TRUE(starts_with(first, "GetSystemMetrics(")) << first;
    }
}

} // namespace
