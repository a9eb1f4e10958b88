// What the harnesses share: the input cut into fields, and a check that
// stops the run (libFuzzer and the replay driver both see the abort).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

// The input as the fields between separators; the last runs to the end.
class Fields {
  public:
    Fields(const uint8_t* data, size_t size, char separator)
        : rest_(reinterpret_cast<const char*>(data), size), separator_(separator) {}

    bool done() const { return done_; }
    std::string_view next() {
        if (done_)
            return {};
        size_t at = rest_.find(separator_);
        std::string_view field = rest_.substr(0, at);
        if (at == std::string_view::npos)
            done_ = true;
        else
            rest_.remove_prefix(at + 1);
        return field;
    }

  private:
    std::string_view rest_;
    char separator_;
    bool done_ = false;
};

// A folder of the harness's own for the whole run, removed at its end: in
// memory where the system has such a folder, so that the flushes of every
// write cost nothing.
class ScratchFolder {
  public:
    explicit ScratchFolder(const char* prefix) {
        std::error_code error;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// A property of the code under test that does not hold is a finding.
#define FUZZ_REQUIRE(condition)                                                                    \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: does not hold: %s\n", __FILE__, __LINE__, #condition);    \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

} // namespace fuzz
