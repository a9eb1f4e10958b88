// How DrawText lays a text out in lines, apart from fonts and pixels.
//
// As in Windows 3.1: '&' underlines the next character and "&&" is one '&'
// unless DT_NOPREFIX; "\r\n", "\n" and "\r" start a new line unless
// DT_SINGLELINE (which drops them); DT_WORDBREAK breaks a line between words
// where the next word would pass the width, dropping the blanks at the
// break, and leaves a word longer than the width alone on its line.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::gdi {

struct TextLine {
    std::string text;            // Windows ANSI, without the prefix characters
    std::vector<int> underlined; // indexes into text
    int width = 0;
};

using MeasureText = std::function<int(std::string_view ansi)>;

// Empty text gives no lines; a final line break adds no empty line.
std::vector<TextLine> layout_text(std::string_view text, UINT format, int max_width,
                                  const MeasureText& measure);

} // namespace win16::gdi
