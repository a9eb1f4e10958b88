// Between the API's RECT and POINT and the layer's Rect and Point, and how
// they are written in the trace.
#pragma once

#include "gdi/geometry.h"

#include <windows.h>

#include <string>

namespace win16::window {

inline RECT to_rect(const Rect& r) {
    return RECT{static_cast<INT>(r.left), static_cast<INT>(r.top), static_cast<INT>(r.right),
                static_cast<INT>(r.bottom)};
}

inline Rect from_rect(const RECT& r) {
    return Rect{r.left, r.top, r.right, r.bottom};
}

inline std::string rect_text(const RECT* rc) {
    if (!rc)
        return "0";
    return "{" + std::to_string(rc->left) + ", " + std::to_string(rc->top) + ", " +
           std::to_string(rc->right) + ", " + std::to_string(rc->bottom) + "}";
}

inline std::string point_text(const POINT* pt) {
    return pt ? "{" + std::to_string(pt->x) + ", " + std::to_string(pt->y) + "}" : "0";
}

} // namespace win16::window
