#include "profile/profile_file.h"

#include "core/config.h"
#include "text/ansi.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win16::profile {
namespace {

// A file descriptor closed when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    // Closes now and reports whether the close succeeded (a late write error).
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Read straight into the content, which is wiped when let go: the file holds
// the password.
std::optional<WipedString> read_all(int fd, size_t expected) {
    constexpr size_t chunk = 4096;
    std::optional<WipedString> content(std::in_place);
    content->reserve(expected + chunk);
    for (;;) {
        size_t had = content->size();
        content->resize(had + chunk);
        ssize_t got = ::read(fd, content->data() + had, chunk);
        content->resize(had + static_cast<size_t>(got > 0 ? got : 0));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return content;
    }
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

// The content of a regular file; nothing when it cannot be read. Found
// holding the password (told by holds), a file that others may read is made
// owner-only, however it came to be so.
std::optional<WipedString> read_file(
    const std::string& path,
    const std::function<bool(std::string_view)>& holds = [](std::string_view) { return false; }) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    std::optional<WipedString> content = read_all(fd.get(), static_cast<size_t>(info.st_size));
    if (content && (info.st_mode & 077) != 0 && holds(*content))
        ::fchmod(fd.get(), info.st_mode & 07700);
    return content;
}

bool content_holds_password(std::string_view content) {
    return ProfileFile::holds_password(IniDocument(content));
}

// Creates the folder and its missing parents, owner-only.
bool make_directories(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string folder_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void sync_folder(const std::string& folder) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.get());
}

std::string base_of(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// The name of a temporary file of the file `base`: ".BASE.XXXXXX", the X's
// as mkostemp fills them in.
bool is_temporary_name(std::string_view name, std::string_view base) {
    constexpr size_t random_part = 6;
    if (name.size() != base.size() + 2 + random_part || name[0] != '.' ||
        name.substr(1, base.size()) != base || name[base.size() + 1] != '.')
        return false;
    std::string_view tail = name.substr(base.size() + 2);
    return std::all_of(tail.begin(), tail.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Removes the temporary files of the target that writers killed before
// their rename left behind. A writer locks its temporary file for as long
// as it writes it, so one that nobody locks is a dead writer's.
void remove_dead_writers_files(const std::string& target) {
    std::string folder = folder_of(target);
    std::string base = base_of(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> left;
    while (const dirent* entry = ::readdir(dir))
        if (is_temporary_name(entry->d_name, base))
            left.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : left) {
        std::string path = folder + "/" + name;
        Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info;
        if (fd && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid() && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
    }
}

// Writes the bytes to a new file beside the target and renames it over the
// target. Nothing changes when any step fails.
bool replace_file(const std::string& target, std::string_view bytes, mode_t mode,
                  const struct stat* old) {
    std::string folder = folder_of(target);
    std::string temp = folder + "/." + base_of(target) + ".XXXXXX";
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd)
        return false;
    // Marks the file as a live writer's until it is closed for the rename
    // (all under the file's lock) or the writer dies.
    if (::flock(fd.get(), LOCK_EX) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    bool written = ::fchmod(fd.get(), mode) == 0;
    if (written && old) {
        // Keeps the owner where we may (as the owner, or as root); not fatal.
        [[maybe_unused]] int ignored = ::fchown(fd.get(), old->st_uid, old->st_gid);
    }
    written = written && write_all(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    written = fd.close() && written;
    if (!written || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    sync_folder(folder);
    return true;
}

bool valid_name(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

std::string upper(std::string_view ansi) {
    std::string out(ansi);
    for (char& c : out)
        c = static_cast<char>(text::to_upper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::string lock_path(const std::string& folder, std::string_view ansi_name) {
    return folder + "/." + text::ansi_to_utf8(upper(ansi_name)) + ".lock";
}

std::optional<ProfileFile> ProfileFile::named(std::string_view ansi_name) {
    std::string directory = config().windir;
    if (!valid_name(ansi_name) || directory.empty())
        return std::nullopt;
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return ProfileFile(std::move(directory), std::string(ansi_name));
}

bool ProfileFile::holds_password(const IniDocument& document) {
    return document.has_value(password_section, password_key);
}

std::optional<std::string> ProfileFile::find_existing() const {
    DIR* dir = ::opendir(directory_.c_str());
    if (!dir)
        return std::nullopt;
    std::string wanted = host_name();
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view entry_name(entry->d_name);
        if (entry_name == wanted) {
            best = wanted;
            break;
        }
        if (text::compare_no_case(text::utf8_to_ansi(entry_name), name_) == 0 &&
            (!best || entry_name < *best))
            best = std::string(entry_name);
    }
    ::closedir(dir);
    if (!best)
        return std::nullopt;
    return directory_ + "/" + *best;
}

IniDocument ProfileFile::read() const {
    std::optional<std::string> path = find_existing();
    std::optional<WipedString> content =
        path ? read_file(*path, content_holds_password) : std::nullopt;
    if (!content)
        return IniDocument();
    IniDocument document(*content);
    wipe(*content);
    return document;
}

bool ProfileFile::update(const std::function<void(IniDocument&)>& change) const {
    if (!make_directories(directory_))
        return false;
    Fd lock(::open(lock_path(directory_, name_).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock)
        return false;
    while (::flock(lock.get(), LOCK_EX) != 0)
        if (errno != EINTR)
            return false;

    // Under the lock, so that a file another writer has just made is found.
    std::optional<std::string> existing = find_existing();
    std::string target = existing ? *existing : directory_ + "/" + host_name();
    struct stat old;
    bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && existing)
        return false; // a dangling link or a file that vanished: leave it alone
    WipedString before;
    if (exists) {
        char resolved[PATH_MAX];
        if (!S_ISREG(old.st_mode) || !::realpath(target.c_str(), resolved))
            return false;
        target = resolved;
        // A read-only file stays as it is, as on Windows.
        if ((old.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0)
            return false;
        std::optional<WipedString> content = read_file(target, content_holds_password);
        if (!content)
            return false;
        before = std::move(*content);
    }

    remove_dead_writers_files(target);

    IniDocument document(before);
    change(document);
    std::string after = document.serialise();
    bool same = std::string_view(after) == std::string_view(before);
    wipe(before);
    mode_t mode = exists ? (old.st_mode & 07777) : 0600;
    if (holds_password(document))
        mode &= ~static_cast<mode_t>(077);
    bool written = same || replace_file(target, after, mode, exists ? &old : nullptr);
    wipe(after);
    return written;
}

} // namespace win16::profile
