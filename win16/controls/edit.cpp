// The EDIT window procedure, and the edits it keeps by handle.
#include "controls/edit.h"

#include "controls/edit_clipboard.h"
#include "controls/edit_control.h"
#include "core/trace.h"
#include "window/procs.h"

#include <map>
#include <memory>

namespace win16::controls {
namespace {

// Each edit, from WM_NCCREATE to WM_NCDESTROY. A session that ends drops its
// windows without WM_NCDESTROY; the next session's registration of the class
// forgets what they left.
std::map<HWND, std::shared_ptr<EditControl>>& edits() {
    static std::map<HWND, std::shared_ptr<EditControl>> table;
    return table;
}

LRESULT create(HWND hwnd, LPARAM lParam) {
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (!cs)
        return FALSE;
    edits()[hwnd] = std::make_shared<EditControl>(hwnd, *cs);
    // The text stays with the edit alone, out of the window's own record.
    CREATESTRUCT untitled = *cs;
    untitled.lpszName = nullptr;
    LRESULT made = DefWindowProc(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&untitled));
    if (!made)
        edits().erase(hwnd);
    return made;
}

LRESULT CALLBACK edit_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The calls the edit makes are its own, whoever sent the message; the
    // parent's procedure, called back for a notification, is traced again.
    trace::LayerScope layer;
    if (message == WM_NCCREATE)
        return create(hwnd, lParam);
    auto it = edits().find(hwnd);
    if (it == edits().end())
        return DefWindowProc(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        it->second->detach();
        edits().erase(it);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    // Held for the whole message: the parent may destroy the edit meanwhile.
    std::shared_ptr<EditControl> edit = it->second;
    return edit->handle(message, wParam, lParam);
}

} // namespace

void register_edit_class() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = edit_proc;
    wc.hCursor = LoadCursor(0, IDC_IBEAM);
    wc.lpszClassName = "EDIT";
    window::mark_layer_proc(edit_proc);
    // A new session: the edits of the last one are gone, and what they cut
    // or copied with them.
    if (RegisterClass(&wc)) {
        edits().clear();
        edit_clipboard::clear();
    }
}

bool edit_hides_text(HWND hwnd) {
    auto it = edits().find(hwnd);
    return it != edits().end() && it->second->secret();
}

} // namespace win16::controls
