// Which font file stands for a Windows face name, found through fontconfig.
// The faces of Windows 3.1 map to fonts with their metrics: the sans-serif
// dialog and system faces to Liberation Sans, the serif ones to Liberation
// Serif, the fixed ones to Liberation Mono.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct _FcConfig; // fontconfig's configuration

namespace win16::gdi {
struct FontLibraries;
}

namespace win16::gdi {

struct FontRequest {
    std::string face; // a Windows face name, may be empty
    bool bold = false;
    bool italic = false;
    bool fixed_pitch = false;
    int family = 0; // FF_* of lfPitchAndFamily
};

struct FontFile {
    std::string path;
    int index = 0;     // within a collection
    bool bold = false; // what the file itself is
    bool italic = false;
};

// The family name that fontconfig is asked for.
std::string fontconfig_family(const FontRequest& request);

class FontFiles {
  public:
    FontFiles();
    ~FontFiles();
    FontFiles(const FontFiles&) = delete;
    FontFiles& operator=(const FontFiles&) = delete;

    // The best file for the request; nothing when there are no fonts at all.
    std::optional<FontFile> find(const FontRequest& request) const;

  private:
    const FontLibraries* fonts_;
    _FcConfig* config_;
};

} // namespace win16::gdi
