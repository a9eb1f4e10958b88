// What a running saver leaves of passwords where others might look: its
// memory once the prompts are gone, a core dump or a tracer of the same
// user, and the trace file.
#include "support/e2e_support.h"
#include "support/paced_run.h"
#include "support/plain_user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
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
                                "key Return\nwait 2050\nkey Return\nwait 100\nkey b\nwait 50\n" +
                                kTypeHunter + "key Escape\nwait 20000\n";

// How often each text stands in the memory the process can read; nothing
// when /proc/pid/mem cannot be read. Regions beyond a gigabyte are left out:
// they are a sanitizer's shadow, reserved but never holding the program's data.
std::optional<std::map<std::string, size_t>> find_in_memory(int pid,
                                                            const std::vector<std::string>& texts) {
    constexpr unsigned long long largest = 1ull << 30;
    constexpr size_t chunk = 1 << 20;
    constexpr size_t overlap = 64; // longer than any text looked for
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    int mem = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (!maps || mem < 0)
        return std::nullopt;
    std::map<std::string, size_t> found;
    bool read_any = false;
    std::string bytes;
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, name;
        fields >> range >> perms >> offset >> device >> inode >> name;
        unsigned long long from = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
        unsigned long long to = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
        if (perms[0] != 'r' || to - from > largest || name == "[vvar]" || name == "[vsyscall]" ||
            name == "[vvar_vclock]")
            continue;
        for (unsigned long long at = from; at < to; at += chunk) {
            size_t size =
                static_cast<size_t>(std::min<unsigned long long>(chunk + overlap, to - at));
            bytes.resize(size);
            ssize_t got = pread(mem, bytes.data(), size, static_cast<off_t>(at));
            if (got <= 0)
                break;
            read_any = true;
            // A text that starts in the overlap is counted with the next chunk.
            size_t starts = std::min<size_t>(static_cast<size_t>(got), chunk);
            std::string_view view(bytes.data(), static_cast<size_t>(got));
            for (const std::string& text : texts)
                for (size_t pos = view.find(text); pos != std::string_view::npos && pos < starts;
                     pos = view.find(text, pos + 1))
                    ++found[text];
        }
    }
    close(mem);
    if (!read_any)
        return std::nullopt;
    return found;
}

// Once both prompts are gone and the saver runs on, held by the pipe, its
// memory holds neither what was typed, nor its upper-cased or encoded
// form, nor the stored password.
TEST(Secrets, MemoryOfTheRunningSaverHoldsNoPasswordOnceThePromptsAreGone) {
    TempWindowsDir windir;
    windir.write("control.ini", kProtectedIni);
    // "hunter" is stored as "HUNTEW".
    const std::vector<std::string> secrets = {"hunter", "HUNTER", "HUNTEW", "SECREQ"};
    // The layer's copy of the Windows directory's name, on its heap beside
    // the one in the environment, shows that the search reaches the heap.
    const std::string in_environment = "WIN16_WINDIR=" + windir.path();
    std::vector<std::string> texts = secrets;
    texts.push_back(windir.path());
    texts.push_back(in_environment);
    std::optional<std::map<std::string, size_t>> found;
    int prompts_ended = 0;
    RunResult run =
        run_paced({.args = {"/s"}, .script = kTwoPrompts, .windir = windir.path()},
                  [&](const std::string& line, TracePipe& pipe) {
                      if (!starts_with(line, "DialogBox(1, 2001, 2, ") || ++prompts_ended != 2)
                          return;
                      pipe.wait_until_held();
                      found = find_in_memory(pipe.pid(), texts);
                  });
    ASSERT_EQ(run.exit_code, kStillRunning) << run.err;
    ASSERT_EQ(prompts_ended, 2);
    if (!found)
        GTEST_SKIP() << "the saver's memory cannot be read here (it takes root)";
    EXPECT_GT((*found)[windir.path()], (*found)[in_environment]);
    for (const std::string& secret : secrets)
        EXPECT_EQ((*found)[secret], 0u) << secret;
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
