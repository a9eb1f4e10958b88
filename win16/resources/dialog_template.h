// Dialog templates of a module, as the dialog manager builds dialogs from
// them. The resource compiler writes a DIALOG statement as a 32-bit
// DLGTEMPLATE: the dialog's header, then its items, each on a four-byte
// boundary.
#pragma once

#include "resources/resource_id.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace win16::resources {

struct DialogItem {
    uint32_t style = 0;
    uint32_t exstyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0; // dialog units
    int16_t id = 0;                       // -1 stays -1
    std::string class_name;               // predefined classes by name: "BUTTON", "EDIT", ...
    std::string text;                     // Windows ANSI
    std::optional<uint16_t> text_ordinal; // text given as a resource ordinal instead
    std::vector<uint8_t> creation_data;
};

struct DialogTemplate {
    uint32_t style = 0;
    uint32_t exstyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    ResourceId menu;         // empty: none
    ResourceId window_class; // empty: the dialog class
    std::string caption;
    uint16_t point_size = 0; // font, with DS_SETFONT
    std::string face_name;
    std::vector<DialogItem> items;
};

// A template from its bytes; none when they are damaged.
std::optional<DialogTemplate> parse_dialog_template(std::span<const uint8_t> bytes);

// The module's dialog named MAKEINTRESOURCE(n), "#n" or by name; or none.
std::optional<DialogTemplate> find_dialog(HINSTANCE instance, LPCSTR name);

} // namespace win16::resources
