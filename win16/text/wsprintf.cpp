/*
 * Formats text as Windows 3.1 does. format_windows walks the format once, gathers each
 * conversion's flags and sizes in a Conversion, takes the argument and appends the field that
 * pad_number or pad_text builds. wsprintf then copies the finished text to the caller's buffer and
 * passes on its secret mark. The last error is the only state that outlives a call, and each
 * wsprintf call overwrites it.
 */
#include "text/wsprintf.h"

#include "core/trace.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace win16::text {
namespace {

std::string& format_error() {
    static std::string error;
    return error;
}

// What stands between the '%' and the conversion letter. A precision of -1 is not the same as 0:
// "%.0d" prints no digits for the value 0, while "%d" prints "0".
struct Conversion {
    bool left = false;
    bool zero = false;
    bool alternate = false;
    size_t width = 0;
    long precision = -1; // none
    bool is_long = false;
};

// Reads a decimal number, capped at the output limit (more cannot show).
size_t read_count(const char*& p) {
    size_t value = 0;
    // The cap also keeps the product from overflowing, however many digits there are. Without a
    // digit the result is 0 and p stays put, so "%.s" has precision 0.
    for (; *p >= '0' && *p <= '9'; ++p)
        value = std::min(value * 10 + static_cast<size_t>(*p - '0'), wsprintf_limit + 1);
    return value;
}

std::string digits_of(uint32_t value, unsigned base, bool upper) {
    const char* glyphs = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string digits;
    // Runs at least once, so that 0 gives "0". The lowest digit comes out first, hence the
    // insertion at the front.
    do {
        digits.insert(digits.begin(), glyphs[value % base]);
        value /= base;
    } while (value != 0);
    return digits;
}

// Sign or prefix, zeros, digits, then the padding to the width.
std::string pad_number(const Conversion& conv, std::string_view prefix, std::string digits,
                       bool is_zero) {
    if (conv.precision >= 0) {
        if (conv.precision == 0 && is_zero)
            digits.clear();
        while (digits.size() < static_cast<size_t>(conv.precision))
            digits.insert(digits.begin(), '0');
    }
    size_t length = prefix.size() + digits.size();
    std::string out;
    if (length < conv.width && !conv.left) {
        size_t fill = conv.width - length;
        // Zeros go between the sign or prefix and the digits, and a precision switches them off:
        // -42 is "-0042" with "%05d" but " -042" with "%5.3d".
        if (conv.zero && conv.precision < 0)
            digits.insert(0, fill, '0');
        else
            out.append(fill, ' ');
    }
    out += prefix;
    out += digits;
    // Only a left-justified field can still be short here; it is filled with blanks even if '0'
    // was given.
    if (out.size() < conv.width)
        out.append(conv.width - out.size(), ' ');
    return out;
}

// Text is padded with blanks only; the '0' flag has no effect on it.
std::string pad_text(const Conversion& conv, std::string_view text) {
    std::string out;
    if (text.size() < conv.width && !conv.left)
        out.append(conv.width - text.size(), ' ');
    out += text;
    if (out.size() < conv.width)
        out.append(conv.width - out.size(), ' ');
    return out;
}

} // namespace

const std::string& last_format_error() {
    return format_error();
}

Formatted format_windows(const char* format, va_list args) {
    Formatted result;
    std::string& out = result.text;
    const char* p = format ? format : "";
    // The limit is tested between pieces, so one long field can run past it; the cut after the
    // loop takes off the excess.
    while (*p && out.size() < wsprintf_limit) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const char* start = p++;
        // Only "%%" with nothing in between prints a percent sign; "%5%" ends up as an unknown
        // conversion.
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        Conversion conv;
        // Flags may come in any order and repeat. A '0' here is always a flag, so a width starts
        // at the first digit from 1 to 9.
        for (;; ++p) {
            if (*p == '-')
                conv.left = true;
            else if (*p == '0')
                conv.zero = true;
            else if (*p == '#')
                conv.alternate = true;
            else
                break;
        }
        conv.width = read_count(p);
        if (*p == '.') {
            ++p;
            conv.precision = static_cast<long>(read_count(p));
        }
        if (*p == 'l') {
            conv.is_long = true;
            ++p;
        }
        switch (*p) {
        case 'd':
        case 'i': {
            int raw = va_arg(args, int);
            // 40000 prints as -25536 with "%d" and as 40000 with "%ld".
            int32_t value = conv.is_long ? static_cast<int32_t>(raw) : static_cast<int16_t>(raw);
            // Negated in 64 bits, because the lowest 32-bit value has no positive counterpart in
            // int32_t; its magnitude, 2147483648, does fit uint32_t.
            auto magnitude =
                static_cast<uint32_t>(value < 0 ? -static_cast<int64_t>(value) : value);
            out +=
                pad_number(conv, value < 0 ? "-" : "", digits_of(magnitude, 10, false), value == 0);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            unsigned raw = va_arg(args, unsigned);
            uint32_t value = conv.is_long ? static_cast<uint32_t>(raw) : static_cast<uint16_t>(raw);
            bool hex = *p != 'u';
            // The prefix counts towards the width: 255 with "%#06x" gives "0x00ff".
            std::string_view prefix;
            if (hex && conv.alternate && value != 0)
                prefix = *p == 'X' ? "0X" : "0x";
            out += pad_number(conv, prefix, digits_of(value, hex ? 16 : 10, *p == 'X'), value == 0);
            break;
        }
        case 'c': {
            char c = static_cast<char>(va_arg(args, int));
            out += pad_text(conv, std::string_view(&c, 1));
            break;
        }
        case 's': {
            const char* text = va_arg(args, const char*);
            // One secret argument marks the whole result, even when a precision or the output
            // limit cuts its text away.
            if (text && trace::is_secret(text))
                result.secret = true;
            // The length is found by running to the NUL, so the argument must be terminated even
            // when a precision is given. A precision cuts "(null)" as well.
            std::string_view view = text ? text : "(null)";
            if (conv.precision >= 0)
                view = view.substr(0, static_cast<size_t>(conv.precision));
            out += pad_text(conv, view);
            break;
        }
        default: {
            // At the end of the format the NUL is left out of the message. "ab%f" reports the
            // conversion "%f" at offset 2.
            const char* end = *p ? p + 1 : p;
            result.error = std::string(*p ? "unknown conversion \"" : "incomplete conversion \"") +
                           std::string(start, end) + "\" at offset " +
                           std::to_string(start - format);
            p = ""; // stop: the arguments after this one cannot be found
            continue;
        }
        }
        // Steps over the conversion letter. The error case goes round this, since its p already
        // stands on a NUL.
        ++p;
    }
    if (out.size() > wsprintf_limit)
        out.resize(wsprintf_limit);
    return result;
}

} // namespace win16::text

using namespace win16;

INT wsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, ...) {
    trace::Call call("wsprintf", trace::OutText{lpszOutput}, lpszFormat);
    va_list args;
    va_start(args, lpszFormat);
    text::Formatted formatted = text::format_windows(lpszFormat, args);
    va_end(args);
    // Recorded before the NULL test, so a call without a buffer still leaves its error, or clears
    // the one before.
    text::format_error() = formatted.error;
    if (!lpszOutput)
        return call.result(static_cast<INT>(0));
    // The caller's buffer must have room for the text and its NUL, up to 1025 bytes. It is written
    // only now, so it may also have served as a "%s" argument.
    size_t size = formatted.text.size() + 1;
    std::memcpy(lpszOutput, formatted.text.c_str(), size);
    // A buffer that held a secret earlier loses the mark when plain text replaces it.
    if (formatted.secret)
        trace::mark_secret(lpszOutput, size);
    else
        trace::clear_secret(lpszOutput, size);
    return call.result(static_cast<INT>(formatted.text.size()));
}
