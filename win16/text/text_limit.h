// The longest text that the layer keeps or lays out for the program.
//
// The 16-bit calls give lengths as an INT (at most 32767) and take buffers
// sized by one, so a text of 32766 bytes and its NUL fill the largest buffer
// that GetWindowText can be given: every call reports such a text whole.
// A longer text is cut to that length wherever it comes in: window texts
// (CreateWindow, SetWindowText, WM_SETTEXT), combo box items, the text and
// caption of a message box, and what DrawText lays out. An edit refuses a
// longer text instead (EN_ERRSPACE), as a full edit does.
#pragma once

#include <cstddef>
#include <string_view>

namespace win16::text {

inline constexpr size_t max_text_length = 32766;

inline std::string_view cut_text(std::string_view text) {
    return text.substr(0, max_text_length);
}

} // namespace win16::text
