// The headless host's input script: one command a line, parsed whole before
// the run starts.
//
//   wait MS                     move the script's clock on
//   move X Y                    the mouse to a screen position
//   click|press|release [left|right|middle]
//   key [Shift+|Ctrl+|Alt+]NAME press and release, with the modifiers
//   keydown NAME | keyup NAME
//   type TEXT                   the rest of the line, a key per character
//   shot FILE                   a PNG of the screen
//
// Blank lines and lines starting with '#' are skipped.
//
// A script is held to what a person or a test writes, so that a wrong file
// is an error and never a run without end: at most max_script_size bytes,
// lines of at most max_line_length bytes, and a clock that stays within
// max_script_ms (a day).
#pragma once

#include "gdi/geometry.h"
#include "host/host.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace win16 {

struct Screenshot {
    std::string path; // absolute
};

struct ScriptStep {
    uint64_t at_ms = 0; // on the script's clock
    int line = 0;
    // Button and key events carry no position: they happen at the cursor.
    std::variant<HostEvent, Screenshot> action;
};

struct Script {
    std::string file;
    std::vector<ScriptStep> steps;
    uint64_t end_ms = 0; // the clock after the last line
};

inline constexpr size_t max_script_size = 256 * 1024;
inline constexpr size_t max_line_length = 4096;
inline constexpr uint64_t max_script_ms = 24ull * 60 * 60 * 1000;

// "FILE:LINE: what is wrong".
class ScriptError : public std::runtime_error {
  public:
    ScriptError(const std::string& file, int line, const std::string& message);
    int line() const { return line_; }

  private:
    int line_;
};

// Moves must stay on a screen of this size. Throws ScriptError.
Script parse_script(std::string_view text, const std::string& file, Size screen);
// Reads the file first; one that cannot be read, a folder and a file larger
// than max_script_size are errors on line 0.
Script load_script(const std::string& path, Size screen);

} // namespace win16
