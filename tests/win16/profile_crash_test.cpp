// Writers killed (SIGKILL) at random points of their writes: the file is
// always there and whole, every write that returned TRUE is in it, and the
// temporary file a killed writer leaves is gone after the next write.
#include "support/test_support.h"

#include "core/faults.h"
#include "profile/ini_document.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <poll.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using testing_support::TempWindowsDir;
using win16::profile::IniDocument;

namespace {

constexpr const char* section = "Crash";

std::string key_of(int writer, int n) {
    return "w" + std::to_string(writer) + "k" + std::to_string(n);
}

std::string value_of(int writer, int n) {
    return "value " + std::to_string(writer) + " " + std::to_string(n) + " ok";
}

// The writer: writes key after key and tells the parent of each one written.
[[noreturn]] void write_until_killed(int writer, int ack_fd) {
    for (int n = 0;; ++n) {
        if (!WritePrivateProfileString(section, key_of(writer, n).c_str(),
                                       value_of(writer, n).c_str(), "control.ini"))
            ::_exit(3);
        if (::write(ack_fd, &n, sizeof n) != sizeof n)
            ::_exit(4);
    }
}

// The numbers of the writes acknowledged on fd until deadline, then (after the
// writer is gone) whatever is still in the pipe.
void read_acks(int fd, std::chrono::steady_clock::time_point deadline, std::vector<int>& acked) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count()))) <= 0)
            return;
        int n = 0;
        if (::read(fd, &n, sizeof n) != sizeof n)
            return;
        acked.push_back(n);
    }
}

std::vector<std::string> temporary_files(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(".control.ini.", 0) == 0)
            found.push_back(name);
    }
    return found;
}

TEST(ProfileCrash, KilledWritersLoseNoAcknowledgedWriteAndLeaveNothingBehind) {
    win16::faults::set("");
    TempWindowsDir dir;
    const std::string original = "; settings\n[Keep]\nthis=line\n[ScreenSaver]\nPassword=OLD\n";
    dir.write("control.ini", original);
    std::mt19937 random(20240612);
    std::map<int, std::vector<int>> acked; // writer -> writes it saw through
    int leftovers = 0;
    constexpr int writers = 40;
    for (int writer = 0; writer < writers; ++writer) {
        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipe_fds[0]);
            write_until_killed(writer, pipe_fds[1]);
        }
        ::close(pipe_fds[1]);
        // Somewhere in the middle of a write: a few writes in, at a random microsecond.
        auto until =
            std::chrono::steady_clock::now() +
            std::chrono::microseconds(std::uniform_int_distribution<int>(500, 20000)(random));
        read_acks(pipe_fds[0], until, acked[writer]);
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        read_acks(pipe_fds[0], std::chrono::steady_clock::now(), acked[writer]);
        ::close(pipe_fds[0]);

        // The file is there, whole, and holds all that was written so far.
        struct stat info {};
        ASSERT_EQ(::stat(dir.file("control.ini").c_str(), &info), 0) << "after writer " << writer;
        std::string content = dir.read("control.ini");
        ASSERT_FALSE(content.empty());
        ASSERT_EQ(content.back(), '\n') << "a cut-off file after writer " << writer;
        IniDocument document(content);
        EXPECT_EQ(document.value("Keep", "this"), "line");
        EXPECT_EQ(document.value("ScreenSaver", "Password"), "OLD");
        for (const std::string& key : document.keys(section)) {
            int w = 0, n = 0;
            ASSERT_EQ(std::sscanf(key.c_str(), "w%dk%d", &w, &n), 2) << key;
            EXPECT_EQ(document.value(section, key), value_of(w, n)) << key;
        }
        for (const auto& [w, numbers] : acked)
            for (int n : numbers)
                ASSERT_EQ(document.value(section, key_of(w, n)), value_of(w, n))
                    << "acknowledged write " << n << " of writer " << w << " is lost";

        // The next writer clears what the killed one left.
        leftovers += static_cast<int>(temporary_files(dir.path()).size());
        ASSERT_TRUE(WritePrivateProfileString("Keep", "after", std::to_string(writer).c_str(),
                                              "control.ini"));
        EXPECT_EQ(temporary_files(dir.path()), std::vector<std::string>{})
            << "after writer " << writer;
    }
    size_t total = 0;
    for (const auto& [w, numbers] : acked)
        total += numbers.size();
    std::printf("%d writers killed after %zu acknowledged writes; %d left a temporary file\n",
                writers, total, leftovers);
    EXPECT_GT(total, 0u);
}

} // namespace
