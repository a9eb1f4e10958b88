/*
 * Creates a GDI font for each line style and derives the layout's measures from those same fonts.
 * The object owns the handles, so what style() returns and the width functions inside metrics()
 * can be used only while it lives.
 */
#include "help/help_window_fonts.h"

#include "gdi/fonts.h"

namespace win16::help {
namespace {

// Character heights in pixels: 10 and 12 points on a 96-dpi screen.
constexpr int body_height = -13;
// Negative, so that CreateFont takes it as character height and not cell height: 12 * 96 / 72 =
// 16, while 10 points come to 13.3, cut to 13.
constexpr int title_height = -16;
constexpr int margin = 8;
constexpr char face[] = "Helv";

HFONT make_font(int height, int weight, bool underline) {
    return CreateFont(static_cast<INT>(height), 0, 0, 0, static_cast<INT>(weight), FALSE,
                      underline ? TRUE : FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, face);
}

} // namespace

int text_width(HFONT font, std::string_view ansi) {
    return gdi::text_extent(font, ansi).width;
}

int line_height(HFONT font) {
    gdi::FontMetrics m = gdi::font_metrics(font);
    return m.height + m.external_leading;
}

HelpFonts::HelpFonts() {
    fonts_[static_cast<size_t>(LineStyle::title)] = make_font(title_height, FW_BOLD, false);
    fonts_[static_cast<size_t>(LineStyle::heading)] = make_font(body_height, FW_BOLD, false);
    fonts_[static_cast<size_t>(LineStyle::text)] = make_font(body_height, FW_NORMAL, false);
    fonts_[static_cast<size_t>(LineStyle::link)] = make_font(body_height, FW_NORMAL, true);
}

HelpFonts::~HelpFonts() {
    for (HFONT font : fonts_)
        if (font)
            DeleteObject(font);
}

HFONT HelpFonts::button() const {
    // A stock object belongs to the system, so it is kept out of fonts_ and never deleted.
    return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

LayoutMetrics HelpFonts::metrics() const {
    LayoutMetrics m;
    for (size_t i = 0; i < line_style_count; ++i) {
        HFONT font = fonts_[i];
        // Captures the handle by value, as the loop variable is gone when the layout calls this.
        m.styles[i].width = [font](std::string_view text) { return text_width(font, text); };
        m.styles[i].line_height = line_height(font);
    }
    HFONT body = style(LineStyle::text);
    int average = gdi::font_metrics(body).average_width;
    m.margin = margin;
    // A mark 5 wide and an average character of 6 indent the text by 17.
    m.bullet_indent = text_width(body, bullet_mark) + 2 * average;
    m.paragraph_gap = line_height(body) / 2;
    return m;
}

} // namespace win16::help
