// One line of Windows ANSI text drawn in a font.
#pragma once

#include "gdi/font_face.h"
#include "gdi/painter.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace win16::gdi {

struct TextStyle {
    uint32_t colour = 0;
    std::optional<uint32_t> background; // OPAQUE: the cell behind the text is filled
    bool underline = false;             // the font's own underline, under the whole text
    bool strike_out = false;
};

// Draws text with its cell's top-left corner at `at` (logical coordinates);
// the characters at the indexes in `underlined` get a mnemonic underline.
void draw_text_line(Painter& painter, const FontFace& face, Point at, std::string_view ansi,
                    std::span<const int> underlined, const TextStyle& style);

} // namespace win16::gdi
