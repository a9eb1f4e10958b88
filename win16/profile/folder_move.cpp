#include "profile/folder_move.h"

#include "core/wipe.h"
#include "profile/profile_file.h"
#include "text/ansi.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win16::profile {
namespace {

// A descriptor closed when it goes out of scope.
struct Fd {
    explicit Fd(int value) : fd(value) {}
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int fd;
};

bool is_profile_name(std::string_view name) {
    constexpr std::string_view ini = ".ini";
    return name.size() > ini.size() && name.front() != '.' &&
           text::compare_no_case(name.substr(name.size() - ini.size()), ini) == 0;
}

std::vector<std::string> profile_files_in(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir))
        if (is_profile_name(entry->d_name))
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

// A file in the folder whose name is this one in any case.
bool has_file_named(const std::string& folder, const std::string& name) {
    const std::string ansi = text::utf8_to_ansi(name);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir))
        found = found || text::compare_no_case(text::utf8_to_ansi(entry->d_name), ansi) == 0;
    ::closedir(dir);
    return found;
}

// The profile lock of a file name in a folder, taken; -1 when it cannot be.
int take_lock(const std::string& folder, const std::string& name) {
    int fd = ::open(lock_path(folder, text::utf8_to_ansi(name)).c_str(),
                    O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) {
            ::close(fd);
            return -1;
        }
    return fd;
}

void sync_folder(const std::string& folder) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.fd >= 0)
        ::fsync(fd.fd);
}

std::string reason(const std::string& step) {
    return step + ": " + std::strerror(errno);
}

// Between file systems: the whole copy, flushed, then linked into place
// (which never replaces a file), then the original removed.
std::string copy_across(const std::string& source, const std::string& target,
                        const struct stat& info) {
    Fd in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (in.fd < 0)
        return reason("open");
    std::string temp = target.substr(0, target.rfind('/') + 1) + "." +
                       target.substr(target.rfind('/') + 1) + ".XXXXXX";
    Fd out(::mkostemp(temp.data(), O_CLOEXEC));
    if (out.fd < 0)
        return reason("create");
    // The file may hold the password: the buffer is wiped once used.
    char buffer[4096];
    bool copied = ::fchmod(out.fd, info.st_mode & 07777) == 0;
    for (ssize_t got = 1; copied && got > 0;) {
        got = ::read(in.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        copied = got >= 0;
        for (ssize_t put = 0; copied && put < got;) {
            ssize_t n = ::write(out.fd, buffer + put, static_cast<size_t>(got - put));
            copied = n > 0 || (n < 0 && errno == EINTR);
            put += n > 0 ? n : 0;
        }
    }
    wipe(buffer, sizeof buffer);
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    copied = copied && ::futimens(out.fd, times) == 0 && ::fsync(out.fd) == 0;
    std::string failure = copied ? "" : reason("copy");
    if (copied && ::link(temp.c_str(), target.c_str()) != 0)
        failure = reason("link");
    ::unlink(temp.c_str());
    if (failure.empty() && ::unlink(source.c_str()) != 0)
        failure = reason("remove the original");
    return failure;
}

// Moves one file that the target folder does not have; "" when it moved.
std::string move_file(const std::string& from, const std::string& to, const std::string& name) {
    const std::string source = from + "/" + name, target = to + "/" + name;
    struct stat info;
    if (::lstat(source.c_str(), &info) != 0)
        return reason("stat");
    if (S_ISLNK(info.st_mode)) {
        // The same file, wherever the link now lies.
        char resolved[PATH_MAX];
        if (!::realpath(source.c_str(), resolved))
            return reason("follow the link");
        if (::symlink(resolved, target.c_str()) != 0)
            return reason("link");
        return ::unlink(source.c_str()) == 0 ? "" : reason("remove the link");
    }
    if (!S_ISREG(info.st_mode))
        return "not a file";
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return "";
    if (errno == EXDEV)
        return copy_across(source, target, info);
    // A file system that cannot rename without replacing: a link never replaces.
    if (errno != EINVAL && errno != ENOSYS)
        return reason("rename");
    if (::link(source.c_str(), target.c_str()) != 0)
        return reason("link");
    return ::unlink(source.c_str()) == 0 ? "" : reason("remove the original");
}

} // namespace

FolderMove move_profile_files(const std::string& from, const std::string& to) {
    FolderMove result;
    std::vector<std::string> names = profile_files_in(from);
    if (names.empty())
        return result;
    if (::mkdir(to.c_str(), 0700) != 0 && errno != EEXIST) {
        std::string why = reason("make " + to);
        for (const std::string& name : names)
            result.failed.push_back(name + " (" + why + ")");
        return result;
    }
    for (const std::string& name : names) {
        // Old side first, then new: a writer holds one of them at a time.
        Fd old_lock(take_lock(from, name));
        Fd new_lock(take_lock(to, name));
        if (old_lock.fd < 0 || new_lock.fd < 0) {
            result.failed.push_back(name + " (" + reason("lock") + ")");
            continue;
        }
        if (has_file_named(to, name)) {
            result.kept.push_back(name);
            continue;
        }
        struct stat info;
        if (::lstat((from + "/" + name).c_str(), &info) != 0 && errno == ENOENT)
            continue; // gone since it was listed: nothing is left to move
        std::string failure = move_file(from, to, name);
        if (failure.empty()) {
            sync_folder(to);
            sync_folder(from);
            result.moved.push_back(name);
        } else {
            result.failed.push_back(name + " (" + failure + ")");
        }
    }
    return result;
}

} // namespace win16::profile
