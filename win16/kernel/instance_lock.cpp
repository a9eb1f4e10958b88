#include "kernel/instance_lock.h"

#include "text/ansi.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

namespace win16 {
namespace {

// A start that has bound the name but not yet listens is given this long.
constexpr auto listen_patience = std::chrono::milliseconds(200);
constexpr auto listen_retry = std::chrono::milliseconds(10);

// Display names can be long (a headless host's folder): the name carries
// a digest, so it always fits.
uint64_t digest(std::string_view text) {
    uint64_t h = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::optional<sockaddr_un> abstract_address(const std::string& name, socklen_t& length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() + 1 > sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

// Whether the name's holder is a process of this user: it is asked
// through a connection, which tells who listens.
bool held_by_this_user(const sockaddr_un& address, socklen_t length) {
    const auto give_up = std::chrono::steady_clock::now() + listen_patience;
    for (;;) {
        int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (probe < 0)
            return false;
        bool connected = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), length) == 0;
        int error = errno;
        ucred peer{};
        socklen_t size = sizeof peer;
        bool known = connected && ::getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
        ::close(probe);
        if (known)
            return peer.uid == ::getuid();
        if (connected || error != ECONNREFUSED || std::chrono::steady_clock::now() >= give_up)
            return false;
        std::this_thread::sleep_for(listen_retry);
    }
}

} // namespace

bool is_run_command(std::string_view command_line) {
    for (std::string_view run : {"/s", "-s", "s"})
        if (text::compare_no_case(command_line, run) == 0)
            return true;
    return false;
}

bool is_screen_saver(std::string_view description) {
    constexpr std::string_view prefix = "SCRNSAVE";
    return description.substr(0, prefix.size()) == prefix;
}

InstanceLock::InstanceLock(std::string_view module_name, std::string_view display) {
    char id[32];
    std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(digest(display)));
    name_ = "win16-run/" + std::to_string(::getuid()) + "/" + std::string(module_name) + "/" + id;
    socklen_t length = 0;
    std::optional<sockaddr_un> address = abstract_address(name_, length);
    if (!address)
        return;
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0)
        return;
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&*address), length) == 0 &&
        ::listen(fd_, SOMAXCONN) == 0)
        return;
    int error = errno;
    ::close(fd_);
    fd_ = -1;
    held_elsewhere_ = error == EADDRINUSE && held_by_this_user(*address, length);
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_); // the name goes with the socket
}

} // namespace win16
