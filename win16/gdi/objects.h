// The GDI objects behind pen, brush, font and palette handles, and the stock
// objects that every program shares.
#pragma once

#include "core/handle_table.h"

#include <windows.h>

#include <optional>
#include <variant>
#include <vector>

namespace win16::gdi {

struct Pen {
    int style = PS_SOLID;
    int width = 1;
    COLORREF colour = 0;
};

struct Brush {
    int style = BS_SOLID;
    COLORREF colour = 0;
};

struct Font {
    LOGFONT logfont{};
};

struct Palette {
    std::vector<PALETTEENTRY> entries;
    bool system = false; // the default palette: its colours are the screen's own
    // What RealizePalette maps: the entries that name no system slot
    // (PC_EXPLICIT). Counted when the entries are set, not at every realize.
    UINT mapped = 0;
};

using Object = std::variant<Pen, Brush, Font, Palette>;

class ObjectTable {
  public:
    ObjectTable();

    // 0 when the table is full.
    HGDIOBJ add(Object object);
    Object* find(HGDIOBJ handle);
    template <class T> T* find_as(HGDIOBJ handle) {
        Object* object = find(handle);
        return object ? std::get_if<T>(object) : nullptr;
    }
    bool is_stock(HGDIOBJ handle);
    // Stock objects stay.
    bool remove(HGDIOBJ handle);

    // The stock object with this GetStockObject id, 0 for an unknown id.
    HGDIOBJ stock(int id) const;

  private:
    struct Entry {
        Object object;
        bool stock = false;
    };

    HandleTable<Entry> table_;
    std::vector<HGDIOBJ> stock_; // by id
};

// The objects of this process.
ObjectTable& objects();

} // namespace win16::gdi
