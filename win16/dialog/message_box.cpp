// MessageBox: a modal box built on the dialog manager, in the system font.
//
// What the program may rely on:
// - The box shows the type's icon (MB_ICONHAND, MB_ICONQUESTION,
//   MB_ICONEXCLAMATION, MB_ICONASTERISK), the text with its line breaks,
//   lines wrapped at two thirds of the screen's width, and the type's
//   buttons (MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNOCANCEL,
//   MB_YESNO, MB_RETRYCANCEL) centred below it, the first one (or that of
//   MB_DEFBUTTON2, MB_DEFBUTTON3) the default and focused. It is centred on
//   the screen; a NULL caption reads "Error".
// - It runs as DialogBox runs (modal.cpp): the owner disabled, every
//   window's messages moving, the WH_MSGFILTER hooks called with
//   MSGF_DIALOGBOX.
// - The result is the id of the button pressed. Escape and Close give
//   IDCANCEL where there is a Cancel button, IDOK for MB_OK, and do nothing
//   otherwise (Close is then greyed). 0 when the box cannot be made.
// - The box stays on the screen: a text or caption too large for it is cut
//   off (see text/text_limit.h for how much of a text the layer takes).
#include "core/faults.h"
#include "core/trace.h"
#include "dialog/dialog.h"
#include "dialog/message_box_layout.h"
#include "dialog/modal.h"
#include "dialog/navigation.h"
#include "dialog/units.h"
#include "gdi/fonts.h"
#include "menu/system_menu.h"
#include "text/text_limit.h"
#include "window/create.h"
#include "window/metrics.h"
#include "window/nonclient.h"
#include "window/rects.h"
#include "window/state.h"
#include "window/window_pos.h"

#include <algorithm>
#include <string>

namespace win16::dialog {
namespace {

constexpr UINT text_format = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;

window::WindowTree& tree() {
    return window::state().tree;
}

HFONT system_font() {
    return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

LPCSTR icon_for(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

size_t default_index(UINT type, size_t count) {
    size_t index = (type & MB_DEFMASK) >> 8;
    return index < count ? index : 0;
}

class MessageBoxDialog final : public LayerDialog {
  public:
    MessageBoxDialog(std::string text, UINT type, HINSTANCE instance)
        : text_(std::move(text)), type_(type), instance_(instance),
          buttons_(message_box_buttons(type)) {}

    BOOL handle(HWND dlg, UINT message, WPARAM wParam, LPARAM) override {
        switch (message) {
        case WM_INITDIALOG: return init(dlg);
        case WM_PAINT: paint(dlg); return TRUE;
        case WM_COMMAND: command(dlg, wParam); return TRUE;
        default: return FALSE;
        }
    }

  private:
    bool has(WORD id) const {
        return std::any_of(buttons_.begin(), buttons_.end(),
                           [id](const MessageBoxButton& b) { return b.id == id; });
    }

    Size measure_text(HDC dc) const {
        RECT rc{0, 0, static_cast<INT>(max_text_width(tree().desktop().window_rect.width())), 0};
        DrawText(dc, text_.empty() ? " " : text_.c_str(), -1, &rc, text_format | DT_CALCRECT);
        return {rc.right - rc.left, rc.bottom - rc.top};
    }

    BOOL init(HWND dlg) {
        window::Window* w = tree().find(dlg);
        if (!w)
            return FALSE;
        MessageBoxMeasures m;
        m.base_units = system_base_units();
        {
            WindowDc dc(dlg);
            Selected font(dc.get(), system_font());
            m.text = measure_text(dc.get());
            m.caption_width = gdi::text_extent(system_font(), w->text).width;
        }
        m.icon = icon_for(type_) != nullptr;
        m.buttons = buttons_.size();
        window::Frame f = window::frame_of(w->style, w->ex_style);
        Rect screen = tree().desktop().window_rect;
        m.room = {screen.width() - 2 * f.thickness, screen.height() - 2 * f.thickness - f.caption};
        layout_ = lay_out_message_box(m);

        place(dlg);
        size_t chosen = default_index(type_, buttons_.size());
        HWND focus = 0;
        for (size_t i = 0; i < buttons_.size(); ++i) {
            const Rect& r = layout_.buttons[i];
            DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                          (i == chosen ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            HWND button = window::create_window(0, "BUTTON", buttons_[i].text, style, r.left, r.top,
                                                r.width(), r.height(), dlg, buttons_[i].id,
                                                instance_, nullptr);
            if (!button) {
                end(dlg, 0);
                return FALSE;
            }
            if (i == chosen)
                focus = button;
        }
        if (Dialog* d = find_dialog(dlg))
            d->default_id = buttons_[chosen].id;
        if (!has(IDCANCEL) && !(buttons_.size() == 1 && buttons_[0].id == IDOK))
            if (auto* items = menu::menu_items(menu::system_menu(dlg)))
                for (menu::MenuItem& item : *items)
                    if (item.id == SC_CLOSE)
                        item.state = MF_GRAYED;
        set_dialog_focus(dlg, focus);
        window::show_window(dlg, SW_SHOWNORMAL);
        return FALSE;
    }

    // Sized around its client area and centred on the screen.
    void place(HWND dlg) const {
        window::Window* w = tree().find(dlg);
        if (!w)
            return;
        window::Frame f = window::frame_of(w->style, w->ex_style);
        int cx = layout_.client.width + 2 * f.thickness;
        int cy = layout_.client.height + 2 * f.thickness + f.caption;
        Rect screen = tree().desktop().window_rect;
        window::set_window_pos(dlg, 0, (screen.width() - cx) / 2, (screen.height() - cy) / 2, cx,
                               cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void paint(HWND dlg) const {
        PaintDc dc(dlg);
        if (!dc.get())
            return;
        if (LPCSTR icon = icon_for(type_))
            DrawIcon(dc.get(), layout_.icon.left, layout_.icon.top, LoadIcon(0, icon));
        Selected font(dc.get(), system_font());
        SetTextColor(dc.get(), window::sys_color(COLOR_WINDOWTEXT));
        SetBkMode(dc.get(), TRANSPARENT);
        RECT rc = window::to_rect(layout_.text);
        DrawText(dc.get(), text_.c_str(), -1, &rc, text_format);
    }

    void command(HWND dlg, WORD id) {
        if (id == IDCANCEL && !has(IDCANCEL)) {
            // Escape and Close: OK where it is the only button, else nothing.
            if (buttons_.size() == 1 && buttons_[0].id == IDOK)
                end(dlg, IDOK);
            return;
        }
        if (has(id))
            end(dlg, id);
    }

    static void end(HWND dlg, INT result) {
        if (Dialog* d = find_dialog(dlg)) {
            d->ended = true;
            d->result = result;
        }
    }

    std::string text_;
    UINT type_;
    HINSTANCE instance_;
    std::vector<MessageBoxButton> buttons_;
    MessageBoxLayout layout_;
};

resources::DialogTemplate box_template(LPCSTR caption) {
    resources::DialogTemplate tpl;
    tpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN;
    tpl.caption = caption ? caption : "Error";
    return tpl;
}

} // namespace
} // namespace win16::dialog

using namespace win16;
using namespace win16::dialog;

INT WINAPI MessageBox(HWND hwndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle) {
    trace::Call call("MessageBox", hwndParent, lpszText, lpszTitle, fuStyle);
    if (faults::should_fail("MessageBox"))
        return call.result(INT{0});
    window::Window* owner = hwndParent ? tree().find(hwndParent) : nullptr;
    HINSTANCE instance = owner ? owner->instance : HINSTANCE{0};
    MessageBoxDialog box(std::string(text::cut_text(lpszText ? lpszText : "")), fuStyle, instance);
    INT result = run_modal_dialog(box_template(lpszTitle), instance, owner ? hwndParent : HWND{0},
                                  Procedure{nullptr, &box}, 0);
    return call.result(result < 0 ? INT{0} : result);
}
