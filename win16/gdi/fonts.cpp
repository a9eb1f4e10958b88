/*
 * Answers font questions by handle: logfont_of() resolves the handle to a LOGFONT, the font cache
 * turns that into an open face, and the face gives the measurements. ANSI text is converted to
 * UTF-8 just before it is measured or rendered.
 */
#include "gdi/fonts.h"

#include "gdi/font_cache.h"
#include "gdi/objects.h"
#include "text/ansi.h"

#include <algorithm>

namespace win16::gdi {

const LOGFONT& logfont_of(HFONT font) {
    ObjectTable& table = objects();
    const Font* found = table.find_as<Font>(font);
    if (!found)
        found = table.find_as<Font>(table.stock(SYSTEM_FONT));
    return found->logfont;
}

std::shared_ptr<const FontFace> face_of(HFONT font) {
    return font_cache().face(logfont_of(font));
}

FontMetrics font_metrics(HFONT font) {
    const LOGFONT& logfont = logfont_of(font);
    FontMetrics m;
    // The fields up to fixed_pitch come from the LOGFONT, so they are set even when no face opens.
    // FW_DONTCARE, 0, is reported as FW_NORMAL, 400.
    m.weight = logfont.lfWeight == FW_DONTCARE ? FW_NORMAL : logfont.lfWeight;
    m.italic = logfont.lfItalic != 0;
    m.underline = logfont.lfUnderline != 0;
    m.strike_out = logfont.lfStrikeOut != 0;
    m.fixed_pitch = (logfont.lfPitchAndFamily & 0x03) == FIXED_PITCH;
    std::shared_ptr<const FontFace> face = font_cache().face(logfont);
    if (!face)
        return m;
    m.height = face->height();
    m.ascent = face->ascent();
    m.descent = face->descent();
    m.internal_leading = std::max(0, face->height() - face->em());
    m.external_leading = std::max(0, face->line_skip() - face->height());
    m.average_width = face->average_char_width();
    m.max_width = face->max_char_width();
    return m;
}

Size text_extent(HFONT font, std::string_view ansi) {
    std::shared_ptr<const FontFace> face = face_of(font);
    if (!face)
        return {};
    return {face->width(text::ansi_to_utf8(ansi)), face->height()};
}

InkColumns ink_columns(HFONT font, std::string_view ansi) {
    std::shared_ptr<const FontFace> face = face_of(font);
    if (!face)
        return {};
    InkMask mask = face->render(text::ansi_to_utf8(ansi));
    // Starts as an inverted range, left at the width and right at 0, which the first ink pixel
    // replaces: ink in columns 3 to 6 of 10 gives left 3 and right 7. Without ink it stays
    // inverted, and both become 0 below.
    InkColumns columns{mask.width, 0};
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.at(x, y))
                columns = {std::min(columns.left, x), std::max(columns.right, x + 1)};
    return columns.left < columns.right ? columns : InkColumns{};
}

} // namespace win16::gdi
