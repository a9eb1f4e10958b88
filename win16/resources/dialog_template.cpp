/*
 * Decodes a compiled dialog template into a DialogTemplate, header first and then each item in
 * stored order, through one ByteReader whose position carries from field to field. Since nothing
 * in the bytes gives an item's offset, every variable-length field must be read even if unused.
 * find_dialog looks the resource up and hands its bytes to parse_dialog_template, which returns
 * either a complete dialog or none.
 */
#include "resources/dialog_template.h"
#include "text/ansi.h"

#include "resources/byte_reader.h"
#include "resources/module_resources.h"

#include <iterator>
#include <utility>

namespace win16::resources {
namespace {

// Names of the predefined control classes, by their ordinals 0x80 to 0x85.
constexpr const char* predefined_classes[] = {"BUTTON",  "EDIT",      "STATIC",
                                              "LISTBOX", "SCROLLBAR", "COMBOBOX"};
// Ordinal 0x82, for example, gives index 2, "STATIC"; 0x86 is past the table and is refused.
constexpr uint16_t first_predefined = 0x80;

std::optional<std::string> class_name(const ResourceId& id) {
    if (!id.ordinal)
        return id.name;
    if (*id.ordinal < first_predefined ||
        *id.ordinal >= first_predefined + std::size(predefined_classes))
        return std::nullopt; // no such class
    return predefined_classes[*id.ordinal - first_predefined];
}

bool read_item(ByteReader& in, DialogItem& item) {
    // Alignment counts from the start of the span, so the span must begin at the template itself.
    in.align(4);
    item.style = in.u32();
    item.exstyle = in.u32();
    item.x = in.i16();
    item.y = in.i16();
    item.cx = in.i16();
    item.cy = in.i16();
    item.id = in.i16();
    std::optional<std::string> name = class_name(read_resource_id(in));
    if (!name)
        return false;
    item.class_name = *name;
    ResourceId text = read_resource_id(in);
    item.text = text.name;
    item.text_ordinal = text.ordinal;
    // The length word comes first; if fewer bytes follow, the reader fails and the item is refused
    // below.
    std::span<const uint8_t> data = in.bytes(in.u16());
    item.creation_data.assign(data.begin(), data.end());
    return in.ok();
}

} // namespace

std::optional<DialogTemplate> parse_dialog_template(std::span<const uint8_t> bytes) {
    ByteReader in(bytes);
    DialogTemplate dialog;
    dialog.style = in.u32();
    // A DLGTEMPLATEEX starts with version 1 and 0xFFFF; the resource
    // compiler writes DIALOG statements in the older form only.
    if ((dialog.style & 0xFFFF) == 1 && (dialog.style >> 16) == 0xFFFF)
        return std::nullopt;
    dialog.exstyle = in.u32();
    uint16_t count = in.u16();
    dialog.x = in.i16();
    dialog.y = in.i16();
    dialog.cx = in.i16();
    dialog.cy = in.i16();
    dialog.menu = read_resource_id(in);
    dialog.window_class = read_resource_id(in);
    dialog.caption = text::utf16_to_ansi(in.string16());
    // These two fields are present only with this flag; reading them without it would swallow the
    // start of the first item.
    if (dialog.style & DS_SETFONT) {
        dialog.point_size = in.u16();
        dialog.face_name = text::utf16_to_ansi(in.string16());
    }
    // A truncated header may read as a count of zero, which would otherwise pass as a dialog
    // without items.
    if (!in.ok())
        return std::nullopt;
    for (uint16_t i = 0; i < count; ++i) {
        DialogItem item;
        if (!read_item(in, item))
            return std::nullopt;
        dialog.items.push_back(std::move(item));
    }
    return dialog;
}

std::optional<DialogTemplate> find_dialog(HINSTANCE instance, LPCSTR name) {
    const ResourceEntry* entry = find_resource(instance, name, MAKEINTRESOURCE(RT_DIALOG));
    if (!entry)
        return std::nullopt;
    return parse_dialog_template(entry->data);
}

} // namespace win16::resources
