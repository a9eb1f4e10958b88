/*
 * Formats a traced call into one line and sends it to the sink when one is set, else to the trace
 * file, which is opened on first need. Input arguments become text when the Call is constructed;
 * deferred ones wait for finish(), when the output buffers are filled. Both ways a string passes
 * format_text(), which checks the marked ranges before reading it. LayerScope and ProgramScope
 * steer what is traced purely by changing the shared call depth.
 */
#include "core/trace.h"

#include "core/config.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace win16::trace {
namespace {

struct State {
    std::function<void(std::string_view)> sink;
    FILE* file = nullptr;
    bool file_opened = false;
    // Ranges do not overlap, because mark_secret() drops those in the way before inserting;
    // is_secret() relies on this.
    std::map<uintptr_t, uintptr_t> secrets; // start -> end
};

State& state() {
    static State s;
    return s;
}

// The trace is the user's alone: a new file is made owner-only, and a file
// that was there is made so before this run's lines go in.
FILE* open_owner_only(const std::string& path) {
    // The 0600 mode applies only to a file created here; one that exists keeps its mode until
    // fchmod below.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    struct stat info;
    // Only a regular file is narrowed, so a device or pipe keeps its mode. Mode 0644 & 0700 gives
    // 0600.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0 &&
        ::fchmod(fd, info.st_mode & 0700) != 0) {
        ::close(fd);
        return nullptr;
    }
    FILE* file = ::fdopen(fd, "w");
    if (!file)
        ::close(fd);
    return file;
}

FILE* trace_file() {
    State& s = state();
    if (!s.file_opened) {
        // Set before the attempt, so that a failed open is not tried again for each line.
        s.file_opened = true;
        if (!config().trace.empty())
            s.file = open_owner_only(config().trace);
    }
    return s.file;
}

void write_line(const std::string& line) {
    State& s = state();
    if (s.sink) {
        s.sink(line);
        return;
    }
    if (FILE* f = trace_file()) {
        std::fputs(line.c_str(), f);
        std::fputc('\n', f);
        // Flushed line by line, so that the calls before a crash are in the file.
        std::fflush(f);
    }
}

} // namespace

bool enabled() {
    State& s = state();
    return s.sink || trace_file();
}

void set_sink(std::function<void(std::string_view)> sink) {
    state().sink = std::move(sink);
    // Forgets the cached answer, so the next call from the program asks enabled() again.
    Call::on_ = -1;
}

void mark_secret(const void* p, size_t size) {
    if (!p || size == 0)
        return;
    clear_secret(p, size);
    auto start = reinterpret_cast<uintptr_t>(p);
    state().secrets[start] = start + size;
}

void clear_secret(const void* p, size_t size) {
    auto& secrets = state().secrets;
    auto start = reinterpret_cast<uintptr_t>(p);
    auto end = start + size;
    for (auto it = secrets.begin(); it != secrets.end();) {
        // Ranges are half-open: clearing from 110 leaves a mark of [100, 110) alone. A mark that
        // overlaps goes whole.
        if (it->first < end && start < it->second)
            it = secrets.erase(it);
        else
            ++it;
    }
}

bool is_secret(const void* p) {
    auto& secrets = state().secrets;
    auto address = reinterpret_cast<uintptr_t>(p);
    // Finds the first range starting after the address; the one before it is the only candidate.
    // With [100, 110) and [200, 210), address 105 finds 200, steps back to 100 and passes as 105 <
    // 110.
    auto it = secrets.upper_bound(address);
    if (it == secrets.begin())
        return false;
    --it;
    return address < it->second;
}

std::string quote(const char* text) {
    std::string out = "\"";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        switch (*p) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (*p < 0x20 || *p >= 0x7F) {
                char octal[8];
                // Three digits each time, so a digit that follows cannot be taken into the escape:
                // byte 0xE9 becomes \351.
                std::snprintf(octal, sizeof octal, "\\%03o", *p);
                out += octal;
            } else {
                out += static_cast<char>(*p);
            }
        }
    }
    return out + "\"";
}

std::string Call::format_text(const char* text) {
    if (!text)
        return "0";
    auto value = reinterpret_cast<uintptr_t>(text);
    // Such a value is a number in a pointer's place and must not be dereferenced, so this comes
    // before quote().
    if ((value >> 16) == 0) // MAKEINTRESOURCE
        return std::to_string(value);
    if (is_secret(text))
        return "\"***\"";
    return quote(text);
}

bool Call::refresh_on() {
    on_ = enabled() ? 1 : 0;
    return on_ > 0;
}

void Call::add(const OutText& out) {
    const char* text = out.text;
    // Only the pointer is kept, so the buffer must outlive the Call.
    args_.push_back(Arg{{}, [text] { return format_text(text); }});
}

void Call::finish(const std::string& result) {
    // Keeps the destructor from writing a second line.
    finished_ = true;
    std::string line = name_;
    line += '(';
    for (size_t i = 0; i < args_.size(); ++i) {
        if (i)
            line += ", ";
        line += args_[i].deferred ? args_[i].deferred() : args_[i].text;
    }
    line += ')';
    if (!result.empty())
        line += " = " + result;
    write_line(line);
}

LayerScope::LayerScope() {
    ++Call::depth_;
}

LayerScope::~LayerScope() {
    --Call::depth_;
}

ProgramScope::ProgramScope() : saved_depth_(Call::depth_) {
    // At depth 0 the next Call counts as the program's; the destructor puts the layer's depth
    // back.
    Call::depth_ = 0;
}

ProgramScope::~ProgramScope() {
    Call::depth_ = saved_depth_;
}

} // namespace win16::trace
