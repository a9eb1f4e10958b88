// Dialog templates for the dialog manager's tests, built as the resource
// compiler writes them and loaded as a module's resources.
#pragma once

#include "kernel/module.h"

#include <windows.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace dialog_test {

// Plain descriptions of dialogs become the bytes of a 32-bit resource file, so that tests load
// their dialogs the way a program does. template_bytes lays out one dialog with the put functions,
// which append to the end of a vector, and make_module puts a resource header before each and
// loads the whole. Padding is counted from the start of the vector, so every template is built in
// a vector of its own and copied to an offset divisible by four.
struct Item {
    const char* class_name; // BUTTON, EDIT, STATIC, ... or a class of its own
    const char* text;
    DWORD style; // WS_CHILD | WS_VISIBLE are added
    int x, y, cx, cy;
    int id;
};

// The defaults make a complete dialog with a caption, so a test sets only what it is about. The
// font fields are written only while the style has DS_SETFONT.
struct Template {
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    int x = 10, y = 10, cx = 160, cy = 100;
    std::string caption = "Test";
    std::vector<Item> items;
    int points = 8;
    std::string face = "MS Sans Serif";
};

// Low byte first; a negative value keeps its low 16 bits, so -1 becomes FF FF.
inline void put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Widens each byte to 16 bits. Going through unsigned char keeps 0xE9 as E9 00 instead of
// extending its sign. An empty string still writes its terminating zero.
inline void put_text(std::vector<uint8_t>& out, const std::string& s) {
    for (unsigned char c : s)
        put16(out, c);
    put16(out, 0);
}
inline void align4(std::vector<uint8_t>& out) {
    while (out.size() % 4)
        out.push_back(0);
}

// A DLGTEMPLATE as the resource compiler writes a DIALOG statement.
inline std::vector<uint8_t> template_bytes(const Template& t) {
    static const std::map<std::string, unsigned> predefined{
        {"BUTTON", 0x80},  {"EDIT", 0x81},      {"STATIC", 0x82},
        {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85}};
    std::vector<uint8_t> out;
    put32(out, t.style);
    put32(out, 0);
    put16(out, static_cast<unsigned>(t.items.size()));
    for (int v : {t.x, t.y, t.cx, t.cy})
        put16(out, static_cast<unsigned>(v));
    put16(out, 0); // no menu
    put16(out, 0); // the dialog class
    put_text(out, t.caption);
    // The flag tells the reader that a font follows. Written without it, these bytes would be
    // taken for the first control.
    if (t.style & DS_SETFONT) {
        put16(out, static_cast<unsigned>(t.points));
        put_text(out, t.face);
    }
    for (const Item& item : t.items) {
        // Each control starts at a multiple of four: with the default caption and font the header
        // ends at 62, so the first one starts at 64.
        align4(out);
        put32(out, item.style | WS_CHILD | WS_VISIBLE);
        put32(out, 0);
        for (int v : {item.x, item.y, item.cx, item.cy, item.id})
            put16(out, static_cast<unsigned>(v));
        // 0xFFFF announces a class number; any other class is written out by name. The lookup is
        // exact, so "TBUTTON" goes by name.
        if (auto it = predefined.find(item.class_name); it != predefined.end()) {
            put16(out, 0xFFFF);
            put16(out, it->second);
        } else {
            put_text(out, item.class_name);
        }
        put_text(out, item.text);
        put16(out, 0); // no creation data
    }
    return out;
}

// A module whose resources are these dialogs, named by number.
inline HINSTANCE make_module(const std::vector<std::pair<int, Template>>& dialogs) {
    // Kept for the whole run, since a module may go on reading its image. A deque does not move
    // its elements when one is added, so earlier images stay where they are.
    static std::deque<std::vector<uint8_t>> images;
    static const win16::ModuleDefinition definition = {"DLGTEST", "dialog tests", nullptr, 0};
    std::vector<uint8_t> image;
    // An empty entry of 32 bytes opens a 32-bit resource file, before the first real one.
    put32(image, 0);
    put32(image, 32);
    put32(image, 0xFFFF);
    put32(image, 0xFFFF);
    for (int i = 0; i < 4; ++i)
        put32(image, 0);
    for (const auto& [name, t] : dialogs) {
        std::vector<uint8_t> data = template_bytes(t);
        // The size without the padding, then the header's own size: 8 bytes for the two sizes, 8
        // for type and name and 16 of zeros make 32.
        put32(image, static_cast<uint32_t>(data.size()));
        put32(image, 32);
        put16(image, 0xFFFF);
        put16(image, RT_DIALOG);
        put16(image, 0xFFFF);
        put16(image, static_cast<unsigned>(name));
        for (int i = 0; i < 4; ++i)
            put32(image, 0);
        image.insert(image.end(), data.begin(), data.end());
        // The next header must start at a multiple of four.
        align4(image);
    }
    images.push_back(std::move(image));
    return win16::load_module(definition, images.back());
}

} // namespace dialog_test
