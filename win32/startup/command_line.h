// The command lines that Windows gives a screen saver, beyond the program's
// own: "/p HWND" (a preview in that window), "/c" or "/c:HWND" (setup owned
// by that window, or by the foreground one), "/a HWND" (the change-password
// dialog owned by it). A dash does for the slash, the letter may be upper
// case, and the window (decimal) follows a colon or blanks. Any other line
// is the program's own, "/s" among them.
#pragma once

#include <cstdint>
#include <string_view>

namespace win32 {

struct SaverCommand {
    enum class Kind { Program, Preview, Setup, ChangePassword };
    Kind kind = Kind::Program;
    // The window that the line names; 0 for none, and for one that is no
    // number (a preview then has nowhere to draw).
    uint64_t window = 0;
};

SaverCommand parse_saver_command(std::wstring_view line);

// Whether the program's own dispatch takes the line for run mode.
bool is_run_line(std::wstring_view line);

} // namespace win32
