// How resources are named: by a 16-bit ordinal or by a name. Compiled images
// hold names in UTF-16; here they are Windows ANSI, and names match without
// regard to case.
#pragma once

#include "resources/byte_reader.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace win16::resources {

struct ResourceId {
    std::optional<uint16_t> ordinal;
    std::string name; // when there is no ordinal

    // A resource argument: MAKEINTRESOURCE(n), "#n" (n decimal) or a name.
    static ResourceId from_argument(LPCSTR argument);

    bool empty() const { return !ordinal && name.empty(); }
    bool matches(const ResourceId& other) const;
};

// A type, name, menu, class or text field of a compiled resource: 0xFFFF
// and an ordinal, or a zero-terminated UTF-16 name (0 alone: empty, none).
ResourceId read_resource_id(ByteReader& in);

} // namespace win16::resources
