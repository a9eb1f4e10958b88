// The strings registered as numbers in 0xC000..0xFFFF: window messages and
// class names share them, as on Windows 3.1. Equal without regard to case
// means the same number.
#pragma once

#include <windows.h>

#include <string_view>

namespace win16::window {

// The string's number, made on first use; 0 when the table is full or the string is empty.
UINT add_atom(std::string_view name);
// The string's number, or 0 when it was never added.
UINT find_atom(std::string_view name);

} // namespace win16::window
