/*
 * Fills a table of function pointers from the SDL_ttf and fontconfig shared libraries, all or
 * nothing: one missing function discards the table, and font_libraries() then gives null.
 */
#include "gdi/font_libraries.h"

#include "core/shared_library.h"

#include <memory>

namespace win16::gdi {
namespace {

template <class F> bool take(SharedLibrary& library, F& member, const char* name) {
    member = library.function<F>(name);
    return member != nullptr;
}

std::unique_ptr<FontLibraries> load() {
    // SDL_ttf's handle finds SDL's functions too: SDL comes with it.
    SharedLibrary ttf("libSDL2_ttf-2.0.so.0");
    SharedLibrary fontconfig("libfontconfig.so.1");
    auto loaded = std::make_unique<FontLibraries>();
    bool complete = true;
// take() stands before && so that it runs for every name, even after one has failed.
#define WIN16_FROM_TTF(name) complete = take(ttf, loaded->name, #name) && complete;
#define WIN16_FROM_FONTCONFIG(name) complete = take(fontconfig, loaded->name, #name) && complete;
    WIN16_TTF_FUNCTIONS(WIN16_FROM_TTF)
    WIN16_FONTCONFIG_FUNCTIONS(WIN16_FROM_FONTCONFIG)
#undef WIN16_FROM_TTF
#undef WIN16_FROM_FONTCONFIG
    if (!complete)
        return nullptr;
    return loaded;
}

} // namespace

const FontLibraries* font_libraries() {
    // Initialised on the first call only; a failed load is remembered as null and not tried again.
    static const std::unique_ptr<FontLibraries> libraries = load();
    return libraries.get();
}

} // namespace win16::gdi
