// The font stack, loaded when text is first measured or drawn: fontconfig
// finds the font files, SDL_ttf draws them. A run that shows no text maps
// none of it. Each member is the function of its name.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

namespace win16::gdi {

#define WIN16_TTF_FUNCTIONS(F)                                                                     \
    F(TTF_Init)                                                                                    \
    F(TTF_Quit)                                                                                    \
    F(TTF_OpenFontIndexRW)                                                                         \
    F(TTF_CloseFont)                                                                               \
    F(TTF_SetFontHinting)                                                                          \
    F(TTF_SetFontKerning)                                                                          \
    F(TTF_SetFontStyle)                                                                            \
    F(TTF_FontHeight)                                                                              \
    F(TTF_FontAscent)                                                                              \
    F(TTF_FontLineSkip)                                                                            \
    F(TTF_SizeUTF8)                                                                                \
    F(TTF_RenderUTF8_Solid)                                                                        \
    F(SDL_RWFromConstMem)                                                                          \
    F(SDL_LockSurface)                                                                             \
    F(SDL_UnlockSurface)                                                                           \
    F(SDL_FreeSurface)

#define WIN16_FONTCONFIG_FUNCTIONS(F)                                                              \
    F(FcInitLoadConfigAndFonts)                                                                    \
    F(FcConfigDestroy)                                                                             \
    F(FcPatternCreate)                                                                             \
    F(FcPatternDestroy)                                                                            \
    F(FcPatternAddString)                                                                          \
    F(FcPatternAddInteger)                                                                         \
    F(FcPatternAddBool)                                                                            \
    F(FcPatternGetString)                                                                          \
    F(FcPatternGetInteger)                                                                         \
    F(FcConfigSubstitute)                                                                          \
    F(FcDefaultSubstitute)                                                                         \
    F(FcFontMatch)

struct FontLibraries {
#define WIN16_FONT_MEMBER(name) decltype(&::name) name = nullptr;
    WIN16_TTF_FUNCTIONS(WIN16_FONT_MEMBER)
    WIN16_FONTCONFIG_FUNCTIONS(WIN16_FONT_MEMBER)
#undef WIN16_FONT_MEMBER
};

// Loads the stack the first time; null when a library or a function of it
// is missing (text then draws nothing, as with a font that is not there).
const FontLibraries* font_libraries();

} // namespace win16::gdi
