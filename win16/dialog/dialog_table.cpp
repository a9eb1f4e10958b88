// The dialog records. A record is tied to its window by a serial number in
// the window's extra bytes, so that a handle reused by another window (after
// a session ended without destroying its windows) never finds it.
#include "dialog/dialog.h"

#include "dialog/dialog_class.h"
#include "window/state.h"

#include <cstring>
#include <iterator>
#include <map>
#include <memory>

namespace win16::dialog {
namespace {

struct Table {
    std::map<uint32_t, std::unique_ptr<Dialog>> records;
    uint32_t next_serial = 1;
};

Table& table() {
    static Table t;
    return t;
}

window::Window* dialog_window(HWND hwnd) {
    window::Window* w = window::state().tree.find(hwnd);
    if (!w || !w->window_class || w->window_class->proc != dialog_window_proc ||
        w->extra.size() < static_cast<size_t>(dialog_extra_bytes))
        return nullptr;
    return w;
}

uint32_t serial_of(const window::Window& w) {
    uint32_t serial = 0;
    std::memcpy(&serial, w.extra.data() + serial_offset, sizeof serial);
    return serial;
}

// Records whose windows went without WM_NCDESTROY (a session ended).
void drop_orphans() {
    auto& records = table().records;
    for (auto it = records.begin(); it != records.end();) {
        window::Window* w = dialog_window(it->second->hwnd);
        it = w && serial_of(*w) == it->first ? std::next(it) : records.erase(it);
    }
}

} // namespace

Dialog* find_dialog(HWND hwnd) {
    window::Window* w = dialog_window(hwnd);
    if (!w)
        return nullptr;
    auto it = table().records.find(serial_of(*w));
    return it != table().records.end() && it->second->hwnd == hwnd ? it->second.get() : nullptr;
}

Dialog& add_dialog(HWND hwnd) {
    drop_orphans();
    Table& t = table();
    uint32_t serial = t.next_serial++;
    if (window::Window* w = dialog_window(hwnd))
        std::memcpy(w->extra.data() + serial_offset, &serial, sizeof serial);
    auto record = std::make_unique<Dialog>();
    record->hwnd = hwnd;
    Dialog& d = *record;
    t.records[serial] = std::move(record);
    return d;
}

void remove_dialog(HWND hwnd) {
    if (window::Window* w = dialog_window(hwnd)) {
        auto it = table().records.find(serial_of(*w));
        if (it != table().records.end() && it->second->hwnd == hwnd)
            table().records.erase(it);
    }
}

} // namespace win16::dialog
