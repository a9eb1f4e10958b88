/*
 * Builds a dialog in a fixed order: font, pixel size, hidden window, record, controls, default
 * button, WM_INITDIALOG, focus, then showing. The font comes first because its base units scale
 * the dialog and its controls alike. Messages sent on the way can run code that ends or destroys
 * the dialog, so the window and its record are looked up again after such steps instead of being
 * kept by pointer.
 */
#include "dialog/create_dialog.h"

#include "core/faults.h"
#include "dialog/dialog_class.h"
#include "dialog/dialog_controls.h"
#include "dialog/navigation.h"
#include "dialog/placement.h"
#include "dialog/units.h"
#include "window/create.h"
#include "window/nonclient.h"
#include "window/procs.h"
#include "window/state.h"
#include "window/window_pos.h"

namespace win16::dialog {
namespace {

window::WindowTree& tree() {
    return window::state().tree;
}

// Grows a client rectangle to the window that holds it: with thickness 4 and caption 20, a client
// top of 100 gives a window top of 76.
Rect around_client(const Rect& client, DWORD style, DWORD ex_style) {
    window::Frame f = window::frame_of(style, ex_style);
    return {client.left - f.thickness, client.top - f.thickness - f.caption,
            client.right + f.thickness, client.bottom + f.thickness};
}

bool make_controls(HWND dlg, const resources::DialogTemplate& tpl, HINSTANCE instance, Size base,
                   HFONT font) {
    for (const resources::DialogItem& item : tpl.items) {
        Rect r = to_pixels(base, item.x, item.y, item.cx, item.cy);
        LPCSTR text = item.text_ordinal ? MAKEINTRESOURCE(*item.text_ordinal) : item.text.c_str();
        void* data =
            item.creation_data.empty() ? nullptr : const_cast<uint8_t*>(item.creation_data.data());
        // WS_EX_NOPARENTNOTIFY spares the dialog a WM_PARENTNOTIFY for the control's creation and
        // destruction.
        HWND control = window::create_window(
            item.exstyle | WS_EX_NOPARENTNOTIFY, item.class_name.c_str(), text,
            item.style | WS_CHILD, r.left, r.top, r.width(), r.height(), dlg,
            static_cast<HMENU>(static_cast<WORD>(item.id)), instance, data);
        if (!control)
            return false;
        if (font)
            window::send(control, WM_SETFONT, font, MAKELPARAM(FALSE, 0));
        // Creating the control or giving it the font may have destroyed the dialog; no more
        // children can be made then.
        if (!tree().find(dlg))
            return false;
    }
    return true;
}

WORD first_default_button(HWND dlg) {
    window::Window* w = tree().find(dlg);
    // The conditional yields a copy of the child list, so the loop holds even if the children
    // change meanwhile.
    for (HWND h : w ? w->children : std::vector<HWND>{})
        if (dialog_code(h) & DLGC_DEFPUSHBUTTON)
            if (window::Window* c = tree().find(h))
                return c->id;
    return 0;
}

// A dialog whose record is gone counts as ended too.
bool ended(HWND hwnd) {
    Dialog* d = find_dialog(hwnd);
    return !d || d->ended;
}

} // namespace

HWND create_dialog(const resources::DialogTemplate& tpl, HINSTANCE instance, HWND owner,
                   Procedure proc, LPARAM param) {
    // A class or a menu of the template's own is not something the program needs.
    if (faults::should_fail("CreateDialog") || !tpl.window_class.empty() || !tpl.menu.empty())
        return 0;
    window::Window* owner_window = owner ? tree().find(owner) : nullptr;
    if (owner && !owner_window)
        return 0;
    ensure_dialog_class();

    OwnedObject font(create_template_font(tpl));
    auto hfont = static_cast<HFONT>(font.get());
    Size base = hfont ? base_units_of(hfont) : system_base_units();
    // WS_VISIBLE is held back so that the dialog stays hidden while it is filled; the template's
    // own style decides about showing at the end.
    DWORD style = tpl.style & ~static_cast<DWORD>(WS_VISIBLE);
    DWORD ex_style = tpl.exstyle;
    if (style & DS_MODALFRAME)
        ex_style |= WS_EX_DLGMODALFRAME;
    Rect client = to_pixels(base, tpl.x, tpl.y, tpl.cx, tpl.cy);
    if (owner_window) {
        // Topmost is judged on the owner's top-level window, as the owner may itself be a child.
        window::Window& top = tree().top_level(*owner_window);
        if (top.topmost())
            ex_style |= WS_EX_TOPMOST;
        if (!(style & DS_ABSALIGN))
            client = client.offset(owner_window->client_rect.left, owner_window->client_rect.top);
    }
    Rect r = dialog_place(around_client(client, style, ex_style), owner_window != nullptr);

    HWND hwnd =
        window::create_window(ex_style, dialog_class_name, tpl.caption.c_str(), style, r.left,
                              r.top, r.width(), r.height(), owner, 0, instance, nullptr);
    if (!hwnd)
        return 0;
    Dialog& d = add_dialog(hwnd);
    d.proc = proc;
    // The record now owns the font, while hfont stays usable for the controls as long as the
    // dialog lives.
    d.own_font = std::move(font);
    d.font = hfont;
    d.base_units = base;

    if (hfont)
        window::send(hwnd, WM_SETFONT, hfont, MAKELPARAM(FALSE, 0));
    // On failure, destroying the dialog takes the controls already made with it.
    if (!tree().find(hwnd) || !make_controls(hwnd, tpl, instance, base, hfont)) {
        window::destroy_window(hwnd);
        return 0;
    }
    if (Dialog* again = find_dialog(hwnd))
        again->default_id = first_default_button(hwnd);

    HWND first = next_tab_item(hwnd, 0, false);
    // Non-zero asks for the default focus; zero means the procedure has set the focus itself.
    bool focus_first = window::send(hwnd, WM_INITDIALOG, first, param) != 0;
    if (!tree().find(hwnd))
        return 0;
    if (!ended(hwnd)) {
        // The first tab stop is sought again, since WM_INITDIALOG may have disabled, hidden or
        // added controls.
        if (focus_first)
            set_dialog_focus(hwnd, next_tab_item(hwnd, 0, false));
        place_default_border(hwnd, true);
    }
    if (!ended(hwnd) && (tpl.style & WS_VISIBLE))
        window::show_window(hwnd, SW_SHOWNORMAL);
    // Showing sends messages too, so the handle is returned only if the window still exists.
    return tree().find(hwnd) ? hwnd : HWND{0};
}

} // namespace win16::dialog
