// Windows ANSI text (code page 1252), as Windows 3.1 treats it.
#pragma once

#include <string>
#include <string_view>

namespace win16::text {

// Windows 3.1 upper case: a-z and the Latin-1 lower-case letters 0xE0-0xFE
// except 0xF7 (the division sign).
unsigned char to_upper(unsigned char c);

// 0 when equal without regard to case; otherwise the sign of the first
// difference of the upper-cased texts.
int compare_no_case(std::string_view a, std::string_view b);

// Conversions at the host boundary. Characters that code page 1252 lacks
// become '?'; bytes that are not UTF-8 are taken as Latin-1.
std::string utf8_to_ansi(std::string_view utf8);
std::string ansi_to_utf8(std::string_view ansi);
// UTF-16 from resource images; surrogates, like every character the code page
// lacks, become '?'.
std::string utf16_to_ansi(std::u16string_view utf16);

} // namespace win16::text
