/*
 * Turns 16-bit numbers into decimal text and back. The parser moves one index over blanks, sign,
 * digits and blanks again, and accepts the text only if that index reaches its end.
 */
#include "dialog/dialog_int.h"

namespace win16::dialog {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string format_dialog_int(UINT value, bool is_signed) {
    // Signed, only the low 16 bits count: 0xFFFF gives "-1".
    if (is_signed)
        return std::to_string(static_cast<int16_t>(value));
    return std::to_string(value);
}

std::optional<UINT> parse_dialog_int(std::string_view text, bool is_signed) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    bool negative = is_signed && i < text.size() && text[i] == '-';
    if (negative)
        ++i;
    size_t digits = i;
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Checked at each digit so that a long number cannot overflow value; 65536 passes here and
        // fails at the limit below.
        if (value > 0x10000)
            return std::nullopt; // too big for any 16-bit reading
    }
    // Blanks alone or a lone minus are no number.
    if (i == digits)
        return std::nullopt;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    if (i != text.size())
        return std::nullopt;
    long limit = is_signed ? (negative ? 32768 : 32767) : 65535;
    if (value > limit)
        return std::nullopt;
    return static_cast<UINT>(negative ? -value : value);
}

} // namespace win16::dialog
