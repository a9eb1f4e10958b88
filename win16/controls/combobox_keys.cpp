// The COMBOBOX class's keys.
//
// Windows 3.1 behaviour: F4 and Alt+Down (or Alt+Up) drop the list and
// close it again on the highlighted item, as Enter does; Escape closes it
// and keeps the selection. The arrow and paging keys and typed letters (the
// next item that starts with the letter, wrapping) move the highlight of
// the open list, or the selection of the closed one.
#include "controls/combobox.h"

namespace win16::controls {

void ComboBox::move_by_key(ComboItems::Move move) {
    bool open = list_->is_open();
    std::optional<int> to =
        items_.moved(open ? list_->highlight() : items_.selection(), move, rows());
    if (!to)
        return;
    if (open)
        list_->set_highlight(*to);
    else
        select_by_user(*to);
}

void ComboBox::key_down(WPARAM vk) {
    using Move = ComboItems::Move;
    bool open = list_->is_open();
    switch (vk) {
    case VK_F4: toggle_list(); return;
    case VK_RETURN:
        if (open)
            close_list(Close::Chosen, list_->highlight());
        return;
    case VK_ESCAPE:
        if (open)
            close_list(Close::Cancelled);
        return;
    case VK_UP:
    case VK_LEFT: move_by_key(Move::Up); return;
    case VK_DOWN:
    case VK_RIGHT: move_by_key(Move::Down); return;
    case VK_PRIOR: move_by_key(Move::PageUp); return;
    case VK_NEXT: move_by_key(Move::PageDown); return;
    case VK_HOME: move_by_key(Move::Home); return;
    case VK_END: move_by_key(Move::End); return;
    default: return;
    }
}

bool ComboBox::sys_key_down(WPARAM vk, LPARAM lParam) {
    if ((vk != VK_DOWN && vk != VK_UP) || !(HIWORD(lParam) & KF_ALTDOWN))
        return false;
    toggle_list();
    return true;
}

void ComboBox::char_typed(unsigned char c) {
    if (c < ' ')
        return;
    bool open = list_->is_open();
    char prefix[1] = {static_cast<char>(c)};
    std::optional<int> found = items_.find_prefix(open ? list_->highlight() : items_.selection(),
                                                  std::string_view(prefix, 1));
    if (!found)
        return;
    if (open)
        list_->set_highlight(*found);
    else
        select_by_user(*found);
}

LRESULT ComboBox::dialog_code(LPARAM lParam) const {
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (!list_->is_open())
        return code;
    // The open list keeps Enter and Escape from the dialog's buttons.
    auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (!msg ||
        (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)))
        code |= DLGC_WANTMESSAGE;
    return code;
}

} // namespace win16::controls
