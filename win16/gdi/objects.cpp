/*
 * Keeps pens, brushes, fonts and palettes in one handle table, each entry marked as stock or not.
 * The constructor fills in the stock objects and notes their handles by id, and later objects are
 * added beside them as ordinary entries. Lookup treats both kinds alike; only removal looks at the
 * mark. The table is made at the first call of objects(), so stock handles exist before any caller
 * can ask for one.
 */
#include "gdi/objects.h"

#include <cstring>
#include <string_view>

namespace win16::gdi {
namespace {

Font stock_font(int height, int weight, int pitch, std::string_view face) {
    Font font;
    // A positive lfHeight means the height of the cell; a negative one would mean the character
    // height.
    font.logfont.lfHeight = static_cast<INT>(height);
    font.logfont.lfWeight = static_cast<INT>(weight);
    font.logfont.lfPitchAndFamily = static_cast<BYTE>(pitch);
    // Copies no terminator: the zeroed LOGFONT supplies it, so the face must be shorter than
    // lfFaceName.
    std::memcpy(font.logfont.lfFaceName, face.data(), face.size());
    return font;
}

// The twenty colours that Windows 3.1 keeps in the system palette.
Palette default_palette() {
    static constexpr BYTE colours[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    Palette palette;
    palette.system = true;
    // The fourth value of each entry is its flags, none set here.
    for (const auto& c : colours)
        palette.entries.push_back({c[0], c[1], c[2], 0});
    return palette;
}

} // namespace

ObjectTable::ObjectTable() {
    auto brush = [](BYTE grey) { return Brush{BS_SOLID, RGB(grey, grey, grey)}; };
    // The ids are indexes into stock_, so their order in this list does not matter.
    std::pair<int, Object> stock_objects[] = {
        {WHITE_BRUSH, brush(255)},
        {LTGRAY_BRUSH, brush(192)},
        {GRAY_BRUSH, brush(128)},
        {DKGRAY_BRUSH, brush(64)},
        {BLACK_BRUSH, brush(0)},
        {NULL_BRUSH, Brush{BS_NULL, 0}},
        {WHITE_PEN, Pen{PS_SOLID, 1, RGB(255, 255, 255)}},
        {BLACK_PEN, Pen{PS_SOLID, 1, RGB(0, 0, 0)}},
        {NULL_PEN, Pen{PS_NULL, 1, 0}},
        // Cell heights of the Windows 3.1 VGA fonts.
        {OEM_FIXED_FONT, stock_font(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal")},
        {ANSI_FIXED_FONT, stock_font(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier")},
        {ANSI_VAR_FONT, stock_font(13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif")},
        {SYSTEM_FONT, stock_font(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System")},
        {DEVICE_DEFAULT_FONT, stock_font(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System")},
        {DEFAULT_PALETTE, default_palette()},
        {SYSTEM_FIXED_FONT, stock_font(15, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys")},
    };
    for (auto& [id, object] : stock_objects) {
        // Growing fills skipped ids with 0, which stock() then returns as it does for an unknown
        // id.
        if (stock_.size() <= static_cast<size_t>(id))
            stock_.resize(static_cast<size_t>(id) + 1);
        stock_[static_cast<size_t>(id)] = table_.add(Entry{std::move(object), true});
    }
}

HGDIOBJ ObjectTable::add(Object object) {
    // Never marked as stock, so whatever is added here can be removed again.
    return table_.add(Entry{std::move(object), false});
}

Object* ObjectTable::find(HGDIOBJ handle) {
    // Null for a handle the table does not know; find_as passes that on, and also gives null when
    // the object is of another type.
    Entry* entry = table_.get(handle);
    return entry ? &entry->object : nullptr;
}

bool ObjectTable::is_stock(HGDIOBJ handle) {
    Entry* entry = table_.get(handle);
    return entry && entry->stock;
}

bool ObjectTable::remove(HGDIOBJ handle) {
    Entry* entry = table_.get(handle);
    // Unknown handles and stock objects both give false; is_stock() tells them apart.
    if (!entry || entry->stock)
        return false;
    return table_.remove(handle);
}

HGDIOBJ ObjectTable::stock(int id) const {
    // The sign is tested first, as a negative id cast to size_t would become a huge index.
    if (id < 0 || static_cast<size_t>(id) >= stock_.size())
        return 0;
    return stock_[static_cast<size_t>(id)];
}

ObjectTable& objects() {
    static ObjectTable table;
    return table;
}

} // namespace win16::gdi
