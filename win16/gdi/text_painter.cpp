/*
 * Draws one line of text from its ANSI bytes, converted to UTF-8 for the font's measuring and
 * rendering. The background goes down first, since it would otherwise cover the ink, and the
 * underlines and the strike-out follow as filled rectangles one unit high.
 */
#include "gdi/text_painter.h"

#include "text/ansi.h"

#include <algorithm>

namespace win16::gdi {

void draw_text_line(Painter& painter, const FontFace& face, Point at, std::string_view ansi,
                    std::span<const int> underlined, const TextStyle& style) {
    std::string utf8 = text::ansi_to_utf8(ansi);
    int width = face.width(utf8);
    if (style.background)
        painter.fill_rect({at.x, at.y, at.x + width, at.y + face.height()}, *style.background);
    painter.draw_ink(face.render(utf8), at, style.colour);

    // Underlines sit one blank row below the baseline, as in the Windows
    // 3.1 dialog font, but never outside the cell.
    int underline_y = at.y + std::min(face.ascent() + 1, face.height() - 1);
    auto rule = [&](int left, int right, int y) {
        painter.fill_rect({at.x + left, y, at.x + right, y + 1}, style.colour);
    };
    if (style.underline)
        rule(0, width, underline_y);
    // An ascent of 12 puts the strike-out 8 rows below the top of the cell.
    if (style.strike_out)
        rule(0, width, at.y + face.ascent() - face.ascent() / 3);
    for (int index : underlined) {
        if (index < 0 || static_cast<size_t>(index) >= ansi.size())
            continue;
        auto index_size = static_cast<size_t>(index);
        // The edges are the widths of the text before the character and of the text including it,
        // because the indexes count ANSI bytes, which may become several bytes in UTF-8.
        int left = face.width(text::ansi_to_utf8(ansi.substr(0, index_size)));
        int right = face.width(text::ansi_to_utf8(ansi.substr(0, index_size + 1)));
        rule(left, right, underline_y);
    }
}

} // namespace win16::gdi
