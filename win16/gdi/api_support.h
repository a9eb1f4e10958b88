// Helpers of the GDI calls at the API boundary.
#pragma once

#include "core/trace.h"
#include "gdi/geometry.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace win16::gdi {

inline Rect to_rect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// A rectangle argument as the trace shows it: {left, top, right, bottom}.
inline trace::Raw trace_rect(const RECT* r) {
    if (!r)
        return {"0"};
    if (!trace::enabled())
        return {};
    return {"{" + std::to_string(r->left) + ", " + std::to_string(r->top) + ", " +
            std::to_string(r->right) + ", " + std::to_string(r->bottom) + "}"};
}

// A text given with its length, which need not end in a zero.
inline trace::Raw trace_text(const char* text, size_t length) {
    if (!text)
        return {"0"};
    if (!trace::enabled())
        return {};
    if (trace::is_secret(text))
        return {"\"***\""};
    return {trace::quote(std::string(text, length).c_str())};
}

} // namespace win16::gdi
