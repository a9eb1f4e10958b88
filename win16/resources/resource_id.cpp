#include "resources/resource_id.h"

#include "text/ansi.h"

namespace win16::resources {
namespace {

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}
bool is_low_surrogate(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

} // namespace

ResourceId ResourceId::from_argument(LPCSTR argument) {
    if (IS_INTRESOURCE(argument))
        return {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(argument)), {}};
    std::string_view text(argument);
    if (text.size() > 1 && text.size() <= 6 && text[0] == '#') {
        uint32_t value = 0;
        bool digits = true;
        for (char c : text.substr(1)) {
            digits = digits && c >= '0' && c <= '9';
            value = value * 10 + static_cast<uint32_t>(c - '0');
        }
        if (digits && value <= 0xFFFF)
            return {static_cast<uint16_t>(value), {}};
    }
    return {std::nullopt, std::string(text)};
}

bool ResourceId::matches(const ResourceId& other) const {
    if (ordinal || other.ordinal)
        return ordinal == other.ordinal;
    return text::compare_no_case(name, other.name) == 0;
}

ResourceId read_resource_id(ByteReader& in) {
    ByteReader peek = in;
    if (peek.u16() == 0xFFFF) {
        in.skip(2);
        return {in.u16(), {}};
    }
    return {std::nullopt, ansi_from_utf16(in.string16())};
}

std::string ansi_from_utf16(std::u16string_view text) {
    // Through UTF-8, so that the code page lives in one place (text/ansi).
    std::string utf8;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        if (is_high_surrogate(unit) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            append_utf8(utf8, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                  (static_cast<char32_t>(text[i + 1]) - 0xDC00));
            ++i;
        } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
            utf8 += '?';
        } else {
            append_utf8(utf8, unit);
        }
    }
    return text::utf8_to_ansi(utf8);
}

} // namespace win16::resources
