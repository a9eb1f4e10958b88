// One font file opened at one pixel size, as the text calls need it:
// metrics, widths and crisp, one-bit pictures of text. Text is UTF-8 here;
// the conversion from Windows ANSI happens in the callers.
#pragma once

#include "gdi/ink_mask.h"

#include <memory>
#include <string_view>
#include <vector>

struct _TTF_Font; // SDL_ttf's font

namespace win16::gdi {

class FontFace {
  public:
    struct Style {
        bool bold = false;   // made bold by the renderer: the file is not
        bool italic = false; // slanted by the renderer: the file is not
    };

    // The font file's bytes, shared by every size opened from them; em is
    // the character height in pixels. Null when the font cannot be opened.
    static std::unique_ptr<FontFace> open(std::shared_ptr<const std::vector<char>> file, int index,
                                          int em, Style style);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int em() const { return em_; }
    int height() const { return height_; } // the cell: ascent + descent
    int ascent() const { return ascent_; }
    int descent() const { return height_ - ascent_; }
    int line_skip() const { return line_skip_; }

    int width(std::string_view utf8) const;
    // The average width of the letters A-Z and a-z, rounded, as dialog base
    // units take it; and the widest of the ANSI characters.
    int average_char_width() const;
    int max_char_width() const;
    // The text's cell, height() high, with its ink; empty for empty text.
    InkMask render(std::string_view utf8) const;

  private:
    FontFace(std::shared_ptr<const std::vector<char>> file, _TTF_Font* font, int em);

    std::shared_ptr<const std::vector<char>> file_; // read by the font while it is open
    _TTF_Font* font_;
    int em_;
    int height_;
    int ascent_;
    int line_skip_;
    mutable int average_char_width_ = -1;
    mutable int max_char_width_ = -1;
};

} // namespace win16::gdi
