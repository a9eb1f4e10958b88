/*
 * Finds controls by walking the window tree and questions them by message. A handle that the tree
 * does not know gives 0.
 */
#include "dialog/dialog_controls.h"

#include "window/procs.h"
#include "window/state.h"

#include <algorithm>
#include <vector>

namespace win16::dialog {

HWND dialog_item(HWND dlg, int id) {
    window::Window* w = window::state().tree.find(dlg);
    if (!w)
        return 0;
    // Where ids repeat, the first in child order wins.
    for (HWND h : w->children)
        if (window::Window* c = window::state().tree.find(h); c && c->id == static_cast<WORD>(id))
            return h;
    return 0;
}

HWND dialog_child(HWND dlg, HWND w) {
    window::Window* cur = window::state().tree.find(w);
    // Climbs from w towards the top; dlg itself or an outside window runs out of child windows and
    // gives 0.
    while (cur && cur->is_child()) {
        if (cur->parent == dlg)
            return cur->handle;
        cur = window::state().tree.find(cur->parent);
    }
    return 0;
}

UINT dialog_code(HWND control, const MSG* msg) {
    return static_cast<UINT>(
        window::send(control, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)));
}

std::string control_text(HWND control) {
    LRESULT length = window::send(control, WM_GETTEXTLENGTH, 0, 0);
    // The extra byte is for the NUL. A negative length still gives one byte, and the size stops at
    // 0xFFFF.
    std::vector<char> buffer(static_cast<size_t>(std::clamp<LRESULT>(length, 0, 0xFFFE)) + 1, '\0');
    window::send(control, WM_GETTEXT, static_cast<WPARAM>(buffer.size()),
                 reinterpret_cast<LPARAM>(buffer.data()));
    buffer.back() = '\0';
    return buffer.data();
}

} // namespace win16::dialog
