// Opened fonts for the logical fonts that programs ask for, with the size
// worked out as Windows does it: a negative height is the character height
// in pixels, a positive one the cell height, 0 the system font's cell.
// A few faces stay open; files are read once.
#pragma once

#include "gdi/font_face.h"
#include "gdi/font_files.h"

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace win16::gdi {

class FontCache {
  public:
    static constexpr size_t open_faces = 32;
    static constexpr int largest_em = 512; // keeps the picture of a text within reason

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Null when no font can be opened at all.
    std::shared_ptr<const FontFace> face(const LOGFONT& logfont);

  private:
    using FaceKey = std::tuple<std::string, int, int, bool, bool>; // path, index, em, style
    using RequestKey = std::tuple<std::string, int, bool, bool, bool, int>;
    struct Resolved {
        FontFile file;
        FontFace::Style style;
        int em = 0;
    };
    struct OpenFace {
        std::shared_ptr<const FontFace> face;
        uint64_t last_used = 0;
    };

    std::shared_ptr<const FontFace> open(const FontFile& file, FontFace::Style style, int em);
    std::shared_ptr<const std::vector<char>> read(const std::string& path);

    bool library_ready_;
    FontFiles files_;
    std::map<std::string, std::shared_ptr<const std::vector<char>>> bytes_;
    std::map<FaceKey, OpenFace> faces_;
    std::map<RequestKey, std::optional<Resolved>> resolved_;
    uint64_t uses_ = 0;
};

FontCache& font_cache();

} // namespace win16::gdi
