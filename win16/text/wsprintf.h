// USER's wsprintf, as Windows 3.1 formats.
//
// Conversions: %d %i (signed), %u, %x %X (hexadecimal), %c, %s, %%; flags
// '-' (left-justify), '0' (pad with zeros), '#' (0x or 0X before a non-zero
// hexadecimal number); a width; a precision (at most that many characters
// of a %s, at least that many digits of a number); the size prefix 'l'. A
// number without 'l' is a 16-bit INT or UINT: its argument arrives promoted
// to int and only its low 16 bits count. With 'l' it is a 32-bit LONG or
// DWORD. A NULL %s prints "(null)". The output stops at 1024 characters,
// plus the NUL.
//
// Anything else ("%f", "%p", "%n", "%*d", a '%' that ends the format) is a
// format error: the output ends before it, no further argument is taken,
// and the error can be read from last_format_error().
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace win16::text {

// The most characters that wsprintf writes, not counting the NUL.
constexpr size_t wsprintf_limit = 1024;

struct Formatted {
    std::string text;    // at most wsprintf_limit characters
    std::string error;   // empty, or what stopped the formatting
    bool secret = false; // a %s argument was text marked secret
};

Formatted format_windows(const char* format, va_list args);

// The error of the last wsprintf call of this process; empty when it had none.
const std::string& last_format_error();

} // namespace win16::text
