/*
 * Turns font bytes already in memory into an SDL_ttf font at one size, and answers widths, metrics
 * and one-bit pictures from it. open() is the only way in and checks that the libraries are
 * loaded, so the other methods call through fonts() without checking again. Height, ascent and
 * line skip are read once on construction; the average and widest character widths are worked out
 * on first use and kept.
 */
#include "gdi/font_face.h"

#include "gdi/font_libraries.h"
#include "text/ansi.h"

#include <algorithm>
#include <string>

namespace win16::gdi {
namespace {

// Loaded already: there is a face only once the stack is there.
const FontLibraries& fonts() {
    return *font_libraries();
}

} // namespace

std::unique_ptr<FontFace> FontFace::open(std::shared_ptr<const std::vector<char>> file, int index,
                                         int em, Style style) {
    if (!file || file->empty() || !font_libraries())
        return nullptr;
    // The stream reads straight from the vector and copies nothing, so the bytes must outlive the
    // font.
    SDL_RWops* rw = fonts().SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
    if (!rw)
        return nullptr;
    // The 1 hands the stream to SDL_ttf, which closes it with the font or when opening fails.
    TTF_Font* font = fonts().TTF_OpenFontIndexRW(rw, 1, em, index);
    if (!font)
        return nullptr;
    // One-bit glyphs fitted to the pixel grid, and no kerning: text as
    // crisp as Windows 3.1 drew it, each character advancing by its own width.
    fonts().TTF_SetFontHinting(font, TTF_HINTING_MONO);
    fonts().TTF_SetFontKerning(font, 0);
    int ttf_style = TTF_STYLE_NORMAL;
    if (style.bold)
        ttf_style |= TTF_STYLE_BOLD;
    if (style.italic)
        ttf_style |= TTF_STYLE_ITALIC;
    fonts().TTF_SetFontStyle(font, ttf_style);
    return std::unique_ptr<FontFace>(new FontFace(std::move(file), font, em));
}

FontFace::FontFace(std::shared_ptr<const std::vector<char>> file, _TTF_Font* font, int em)
    : file_(std::move(file)), font_(font), em_(em), height_(fonts().TTF_FontHeight(font)),
      ascent_(fonts().TTF_FontAscent(font)), line_skip_(fonts().TTF_FontLineSkip(font)) {}

FontFace::~FontFace() {
    // Runs before file_ is released, so the font is closed while its bytes still exist.
    fonts().TTF_CloseFont(font_);
}

int FontFace::width(std::string_view utf8) const {
    if (utf8.empty())
        return 0;
    // SDL_ttf wants a terminated string, which a view need not be.
    std::string text(utf8);
    int w = 0;
    int h = 0;
    if (fonts().TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

int FontFace::average_char_width() const {
    // -1 means not yet measured. If the 52 letters are 390 pixels wide, 390 / 26 is 15 and (15 +
    // 1) / 2 is 8: the average 7.5, rounded up.
    if (average_char_width_ < 0)
        average_char_width_ =
            (width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    return average_char_width_;
}

int FontFace::max_char_width() const {
    if (max_char_width_ < 0) {
        max_char_width_ = 0;
        for (int c = 0x20; c <= 0xFF; ++c) {
            char ansi = static_cast<char>(c);
            max_char_width_ = std::max(max_char_width_, width(text::ansi_to_utf8({&ansi, 1})));
        }
    }
    return max_char_width_;
}

InkMask FontFace::render(std::string_view utf8) const {
    InkMask mask;
    if (utf8.empty())
        return mask;
    std::string text(utf8);
    SDL_Surface* picture =
        fonts().TTF_RenderUTF8_Solid(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!picture)
        return mask;
    // An 8-bit surface: index 0 is the background, anything else ink.
    mask.width = picture->w;
    mask.height = picture->h;
    // The resize zeroes the mask, so a surface that cannot be locked gives a blank picture of full
    // size.
    mask.ink.resize(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height));
    if (fonts().SDL_LockSurface(picture) == 0) {
        for (int y = 0; y < mask.height; ++y) {
            // Rows are pitch bytes apart, which may be more than the width.
            const auto* row = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch;
            for (int x = 0; x < mask.width; ++x)
                mask.ink[static_cast<size_t>(y * mask.width + x)] = row[x] != 0;
        }
        fonts().SDL_UnlockSurface(picture);
    }
    fonts().SDL_FreeSurface(picture);
    return mask;
}

} // namespace win16::gdi
