/*
 * Picks a font file in two stages: fontconfig_family() turns the Windows face name, or without one
 * the pitch and family, into a family name, and find() has fontconfig match that name together
 * with weight, slant and spacing. The answer carries the file's own weight and slant, which may
 * differ from those asked for. The configuration loaded on construction serves every lookup;
 * without it find() returns nothing.
 */
#include "gdi/font_files.h"

#include "gdi/font_libraries.h"
#include "text/ansi.h"

#include <windows.h>

#include <array>
#include <utility>

namespace win16::gdi {

std::string fontconfig_family(const FontRequest& request) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> aliases{{
        {"MS Sans Serif", "Liberation Sans"},
        {"MS Shell Dlg", "Liberation Sans"},
        {"Helv", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"System", "Liberation Sans"},
        {"Small Fonts", "Liberation Sans"},
        {"Tms Rmn", "Liberation Serif"},
        {"Times", "Liberation Serif"},
        {"Times New Roman", "Liberation Serif"},
        {"MS Serif", "Liberation Serif"},
        {"Courier", "Liberation Mono"},
        {"Courier New", "Liberation Mono"},
        {"Fixedsys", "Liberation Mono"},
        {"Terminal", "Liberation Mono"},
        {"Modern", "Liberation Mono"},
    }};
    // A face name decides alone: "Helv" with FF_ROMAN still gives Liberation Sans. A name outside
    // the table is passed on in UTF-8, leaving fontconfig to find a substitute.
    if (!request.face.empty()) {
        for (const auto& [windows, ours] : aliases)
            if (text::compare_no_case(request.face, windows) == 0)
                return std::string(ours);
        return text::ansi_to_utf8(request.face);
    }
    if (request.fixed_pitch || request.family == FF_MODERN)
        return "Liberation Mono";
    if (request.family == FF_ROMAN)
        return "Liberation Serif";
    return "Liberation Sans";
}

// config_ is initialised from fonts_, so fonts_ must stay declared before it.
FontFiles::FontFiles()
    : fonts_(font_libraries()), config_(fonts_ ? fonts_->FcInitLoadConfigAndFonts() : nullptr) {}

FontFiles::~FontFiles() {
    if (config_)
        fonts_->FcConfigDestroy(config_);
}

std::optional<FontFile> FontFiles::find(const FontRequest& request) const {
    if (!config_)
        return std::nullopt;
    const FontLibraries* fc = fonts_;
    std::string family = fontconfig_family(request);
    FcPattern* pattern = fc->FcPatternCreate();
    if (!pattern)
        return std::nullopt;
    fc->FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    fc->FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc->FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (request.fixed_pitch)
        fc->FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    fc->FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch: the configuration's rules first, then
    // defaults for what is still unset.
    fc->FcConfigSubstitute(config_, pattern, FcMatchPattern);
    fc->FcDefaultSubstitute(pattern);

    FcResult result = FcResultNoMatch;
    FcPattern* match = fc->FcFontMatch(config_, pattern, &result);
    fc->FcPatternDestroy(pattern);
    if (!match)
        return std::nullopt;

    std::optional<FontFile> found;
    FcChar8* path = nullptr;
    // path points into match, so it is copied before match is destroyed below.
    if (fc->FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
        FontFile file;
        file.path = reinterpret_cast<const char*>(path);
        int value = 0;
        if (fc->FcPatternGetInteger(match, FC_INDEX, 0, &value) == FcResultMatch)
            file.index = value;
        // Read from the match, not the request: a bold request answered by a regular file, weight
        // 80, leaves bold false, since demibold starts at 180.
        if (fc->FcPatternGetInteger(match, FC_WEIGHT, 0, &value) == FcResultMatch)
            file.bold = value >= FC_WEIGHT_DEMIBOLD;
        // Oblique counts as italic too.
        if (fc->FcPatternGetInteger(match, FC_SLANT, 0, &value) == FcResultMatch)
            file.italic = value != FC_SLANT_ROMAN;
        found = std::move(file);
    }
    fc->FcPatternDestroy(match);
    return found;
}

} // namespace win16::gdi
