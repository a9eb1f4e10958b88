// The run command and the lock that tells a second running saver it is not alone.
#include "core/config.h"
#include "host/display_identity.h"
#include "kernel/instance_lock.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

TEST(InstanceLock, RunCommandsAreComparedWholeWithoutRegardToCase) {
    for (const char* run : {"/s", "-s", "s", "/S", "-S", "S"})
        EXPECT_TRUE(win16::is_run_command(run)) << run;
    // Near misses: blanks around the letter, a longer word, a suffix or a second switch each make
    // it a different command.
    for (const char* other : {"", "/c", " /s", "/s ", "/s:123", "/p", "ss", "/s /c"})
        EXPECT_FALSE(win16::is_run_command(other)) << other;
}

TEST(InstanceLock, OnlyAScreenSaverModuleCounts) {
    // What counts is the "SCRNSAVE" prefix in capitals. Unlike the run command, it is compared
    // with regard to case.
    EXPECT_TRUE(win16::is_screen_saver("SCRNSAVE :Quivera"));
    EXPECT_FALSE(win16::is_screen_saver("Quivera"));
    EXPECT_FALSE(win16::is_screen_saver("scrnsave :Quivera"));
}

// The abstract names that this process has bound, as the kernel lists them.
bool name_listed(const std::string& name) {
    std::ifstream sockets("/proc/net/unix");
    std::string line;
    while (std::getline(sockets, line))
        if (line.size() >= name.size() + 1 &&
            line.compare(line.size() - name.size() - 1, std::string::npos, "@" + name) == 0)
            return true;
    return false;
}

TEST(InstanceLock, ASecondHolderOnTheSameDisplaySeesTheFirstUntilItLetsGo) {
    auto first = std::make_unique<win16::InstanceLock>("ZORVANE", "x11 :0.0");
    EXPECT_FALSE(first->held_elsewhere());
    EXPECT_TRUE(name_listed(first->name())) << first->name();
    {
        win16::InstanceLock second("ZORVANE", "x11 :0.0");
        EXPECT_TRUE(second.held_elsewhere());
        win16::InstanceLock other_display("ZORVANE", "x11 :1.0");
        EXPECT_FALSE(other_display.held_elsewhere());
        win16::InstanceLock other_module("OTHER", "x11 :0.0");
        EXPECT_FALSE(other_module.held_elsewhere());
    }
    // Nothing is left behind: the name goes with the holder.
    std::string name = first->name();
    first.reset();
    EXPECT_FALSE(name_listed(name));
    win16::InstanceLock third("ZORVANE", "x11 :0.0");
    EXPECT_FALSE(third.held_elsewhere());
}

// A name bound by a socket that does not listen cannot say who holds it: as
// for a name another user holds, the start goes ahead.
TEST(InstanceLock, ANameHeldByWhatCannotBeAskedDoesNotRefuseTheStart) {
    std::string name = win16::InstanceLock("ZORVANE", "squatted").name();
    int squatter = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(squatter, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    ASSERT_EQ(bind(squatter, reinterpret_cast<sockaddr*>(&address), length), 0);
    win16::InstanceLock start("ZORVANE", "squatted");
    EXPECT_FALSE(start.held_elsewhere());
    close(squatter);
}

TEST(InstanceLock, DisplayNamesThatNameOneScreenAgree) {
    const struct {
        const char* given;
        const char* canonical;
    } cases[] = {{":0", ":0.0"},           {":0.0", ":0.0"},
                 {"unix:0", ":0.0"},       {":1", ":1.0"},
                 {":0.1", ":0.1"},         {"host:10.0", "host:10.0"},
                 {"host:10", "host:10.0"}, {"/tmp/sock:3", "/tmp/sock:3.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(win16::canonical_x_display(c.given), c.canonical) << c.given;
}

// Which display a run's lock is taken for, as the host would be chosen:
// two Wayland sessions may both call their socket "wayland-1".
TEST(InstanceLock, TheLockNamesTheDisplayTheHostWouldShowOn) {
    const struct {
        const char* host;
        const char* display;
        const char* wayland;
        const char* runtime;
        const char* identity;
    } cases[] = {
        {"", ":1", "", "/run/user/7", "x11 :1.0"},
        {"", "unix:1.0", "wayland-1", "/run/user/7", "x11 :1.0"},
        {"wayland", ":1", "wayland-1", "/run/user/7", "wayland /run/user/7/wayland-1"},
        {"", "", "wayland-1", "/tmp/other", "wayland /tmp/other/wayland-1"},
        {"", "", "/tmp/sock", "/run/user/7", "wayland /tmp/sock"},
        {"headless", ":1", "", "/run/user/7", "headless /run/user/7"},
        {"headless", ":1", "", "", "headless /windows"},
    };
    win16::Config saved = win16::config();
    win16::config().windir = "/windows";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identity);
        win16::config().host = c.host;
        setenv("DISPLAY", c.display, 1);
        setenv("WAYLAND_DISPLAY", c.wayland, 1);
        setenv("XDG_RUNTIME_DIR", c.runtime, 1);
        EXPECT_EQ(win16::display_identity(), c.identity);
    }
    win16::config() = saved;
}

} // namespace
