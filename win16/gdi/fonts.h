// Fonts by handle, for the text calls and for the dialog manager, which
// takes its dialog base units from a font's metrics.
#pragma once

#include "gdi/font_face.h"
#include "gdi/geometry.h"

#include <windows.h>

#include <memory>
#include <string_view>

namespace win16::gdi {

struct FontMetrics {
    int height = 0; // tmHeight: the cell, ascent + descent
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0; // cell height less character height
    int external_leading = 0;
    int average_width = 0; // of A-Z and a-z, rounded: the dialog base unit
    int max_width = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    bool fixed_pitch = false;
};

// A handle that is not a font stands for the system font. Without any font
// on the machine the face is null, the metrics are 0 and no text is drawn.
std::shared_ptr<const FontFace> face_of(HFONT font);
const LOGFONT& logfont_of(HFONT font);
FontMetrics font_metrics(HFONT font);
// Width and cell height of a Windows ANSI text on one line, as GetTextExtent.
Size text_extent(HFONT font, std::string_view ansi);

// The columns of a text's cell that its ink reaches, from left up to right
// (exclusive); both 0 when it has no ink.
struct InkColumns {
    int left = 0;
    int right = 0;
    int width() const { return right - left; }
};
InkColumns ink_columns(HFONT font, std::string_view ansi);

} // namespace win16::gdi
