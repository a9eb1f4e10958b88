// The fonts of the help window, made when it opens and deleted with it, and
// the layout measures that follow from them.
#pragma once

#include "help/help_layout.h"

#include <windows.h>

#include <array>

namespace win16::help {

// The mark drawn before a bullet item's first line (code page 1252).
constexpr char bullet_mark[] = "\x95";

class HelpFonts {
  public:
    HelpFonts();
    ~HelpFonts();
    HelpFonts(const HelpFonts&) = delete;
    HelpFonts& operator=(const HelpFonts&) = delete;

    // A font that could not be made is 0, which draws in the system font.
    HFONT style(LineStyle style) const { return fonts_[static_cast<size_t>(style)]; }
    // The buttons' labels, in the bold system font as the caption's.
    HFONT button() const;

    LayoutMetrics metrics() const;

  private:
    std::array<HFONT, line_style_count> fonts_{};
};

// Width of a text in a font, as GetTextExtent gives it.
int text_width(HFONT font, std::string_view ansi);
// Height of a line of text in a font, its external leading included.
int line_height(HFONT font);

} // namespace win16::help
