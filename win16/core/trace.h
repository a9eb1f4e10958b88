// The trace: one line per platform call made by the program,
//   Name(arg, arg, ...) = result
// with integers and handles in decimal, strings quoted with C escapes, NULL
// as 0 and a colour as its COLORREF number. Calls that the layer makes of
// itself are not traced: each public function opens a Call, and only a Call
// opened while no other is open (or inside a callback into the program)
// writes a line.
//
// Secrets never reach the trace: a string that lies in a buffer marked
// secret, or an argument wrapped in Secret, is written "***".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace win16::trace {

// True when a trace file or a sink is set.
bool enabled();

// Where lines go instead of WIN16_TRACE (tests). An empty function restores the file.
void set_sink(std::function<void(std::string_view line)> sink);

// Marks [p, p + size) as holding a secret, or clears the marks that overlap it.
void mark_secret(const void* p, size_t size);
void clear_secret(const void* p, size_t size);
bool is_secret(const void* p);

// An argument written as "***".
struct Secret {};
// A string buffer that the call fills: written as it reads when the call returns.
struct OutText {
    const char* text;
};
// Any other output argument: formatted by the function when the call returns.
struct Deferred {
    std::function<std::string()> format;
};
// A value printed as given (a name, a struct already formatted).
struct Raw {
    std::string text;
};

std::string quote(const char* text);

class LayerScope;
class ProgramScope;

class Call {
  public:
    // While nothing is traced, a call only counts its depth: its arguments
    // are not looked at.
    template <class... Args>
    explicit Call(const char* name, const Args&... args) : from_program_(depth_++ == 0) {
        if (from_program_ && (on_ > 0 || (on_ < 0 && refresh_on()))) {
            active_ = true;
            name_ = name;
            (add(args), ...);
        }
    }
    ~Call() {
        --depth_;
        if (active_ && !finished_)
            finish({});
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    // True when the program made this call, not the layer on its own behalf.
    bool from_program() const { return from_program_; }

    // Writes the line with this result and passes the result on.
    template <class R> R result(R value) {
        if (active_)
            finish(format(value));
        return value;
    }

  private:
    friend class LayerScope;
    friend class ProgramScope;
    friend void set_sink(std::function<void(std::string_view line)> sink);

    // Whether lines are written: -1 until the trace file is looked for.
    static inline int on_ = -1;
    // Calls open now; 0 outside every call, and inside a callback.
    static inline int depth_ = 0;
    static bool refresh_on();
    void finish(const std::string& result);

    template <class T> void add(const T& value) { args_.push_back(Arg{format(value), {}}); }
    void add(const OutText& out);
    void add(const Deferred& out) { args_.push_back(Arg{{}, out.format}); }

    template <class T> static std::string format(const T& value) {
        if constexpr (std::is_same_v<T, Secret>)
            return "\"***\"";
        else if constexpr (std::is_same_v<T, Raw>)
            return value.text;
        else if constexpr (std::is_same_v<T, std::nullptr_t>)
            return "0";
        else if constexpr (std::is_convertible_v<T, const char*>)
            return format_text(static_cast<const char*>(value));
        else if constexpr (std::is_pointer_v<T>)
            return value ? "ptr" : "0";
        else if constexpr (std::is_signed_v<T>)
            return std::to_string(static_cast<long long>(value));
        else
            return std::to_string(static_cast<unsigned long long>(value));
    }
    static std::string format_text(const char* text);

    struct Arg {
        std::string text;
        std::function<std::string()> deferred;
    };

    bool from_program_ = false;
    bool active_ = false;
    bool finished_ = false;
    const char* name_ = nullptr;
    std::vector<Arg> args_;
};

// While it lives, the layer works on its own behalf (start-up, say): the
// calls it makes are not the program's and are not traced.
class LayerScope {
  public:
    LayerScope();
    ~LayerScope();
    LayerScope(const LayerScope&) = delete;
    LayerScope& operator=(const LayerScope&) = delete;
};

// While it lives, the layer is calling back into the program (a window,
// dialog or hook procedure): the program's calls are traced again.
class ProgramScope {
  public:
    ProgramScope();
    ~ProgramScope();
    ProgramScope(const ProgramScope&) = delete;
    ProgramScope& operator=(const ProgramScope&) = delete;

  private:
    int saved_depth_;
};

} // namespace win16::trace
