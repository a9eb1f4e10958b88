/*
 * Brings API arguments and compiled header fields to one ResourceId form, so that a request can be
 * matched with an image's entries.
 */
#include "resources/resource_id.h"

#include "text/ansi.h"

namespace win16::resources {

ResourceId ResourceId::from_argument(LPCSTR argument) {
    if (IS_INTRESOURCE(argument))
        return {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(argument)), {}};
    std::string_view text(argument);
    // At most five digits, as in "#65535", so value cannot overflow; "#70000" exceeds 0xFFFF and
    // stays a name.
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
    // An ordinal never matches a name: with only one side set, the optionals differ.
    if (ordinal || other.ordinal)
        return ordinal == other.ordinal;
    return text::compare_no_case(name, other.name) == 0;
}

ResourceId read_resource_id(ByteReader& in) {
    // Looks ahead on a copy, so a name's first unit is still unread for string16.
    ByteReader peek = in;
    if (peek.u16() == 0xFFFF) {
        in.skip(2);
        return {in.u16(), {}};
    }
    return {std::nullopt, text::utf16_to_ansi(in.string16())};
}

} // namespace win16::resources
