// The pictures of the system icons that LoadIcon(NULL, IDI_*) and the
// message box show, drawn by the layer itself in the crisp 16-colour look
// of the system's other icons: black outlines, no anti-aliasing.
#pragma once

#include <array>
#include <cstdint>

namespace win16::resources {

constexpr int system_icon_size = 32; // SM_CXICON by SM_CYICON

// 0xAARRGGBB, top row first; alpha 0 (and colour 0) outside the shape.
using SystemIconPixels = std::array<uint32_t, system_icon_size * system_icon_size>;

// The picture for IDI_APPLICATION (32512), IDI_HAND (32513), IDI_QUESTION
// (32514), IDI_EXCLAMATION (32515) or IDI_ASTERISK (32516); null for any
// other id. Drawn on first use and kept for the life of the process.
const SystemIconPixels* system_icon(int id);

} // namespace win16::resources
