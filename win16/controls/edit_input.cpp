// The edit's keyboard, mouse and clipboard handling.
#include "controls/edit_clipboard.h"
#include "controls/edit_control.h"

#include <algorithm>

namespace win16::controls {
namespace {

constexpr unsigned char ctrl_c = 0x03;
constexpr unsigned char ctrl_v = 0x16;
constexpr unsigned char ctrl_x = 0x18;
constexpr unsigned char del = 0x7F; // Ctrl+Backspace

bool held(int vk) {
    return GetKeyState(vk) < 0;
}

int x_of(LPARAM at) {
    return static_cast<int16_t>(LOWORD(at));
}

} // namespace

void EditControl::key_down(WPARAM vk) {
    if (!IsWindowEnabled(hwnd_))
        return;
    bool shift = held(VK_SHIFT);
    bool ctrl = held(VK_CONTROL);
    std::string text = shown();
    size_t caret = text_.caret();
    size_t to = caret;
    switch (vk) {
    // A single-line edit takes Up and Down as Left and Right.
    case VK_LEFT:
    case VK_UP: to = ctrl ? EditText::word_left(text, caret) : caret > 0 ? caret - 1 : 0; break;
    case VK_RIGHT:
    case VK_DOWN:
        to = ctrl ? EditText::word_right(text, caret) : std::min(caret + 1, text.size());
        break;
    case VK_HOME: to = 0; break;
    case VK_END: to = text.size(); break;
    case VK_DELETE:
        if (shift)
            cut();
        else if (!has(ES_READONLY))
            erase(true);
        return;
    case VK_INSERT:
        if (ctrl)
            copy();
        else if (shift)
            paste();
        return;
    default: return;
    }
    text_.move_caret(to, shift);
    moved();
}

void EditControl::character(unsigned char c) {
    if (!IsWindowEnabled(hwnd_))
        return;
    switch (c) {
    case VK_BACK:
        if (!has(ES_READONLY))
            erase(false);
        return;
    case ctrl_c: copy(); return;
    case ctrl_v: paste(); return;
    case ctrl_x: cut(); return;
    default: break;
    }
    // Tab, Enter, Escape and the other control characters are the dialog's.
    if (c < 0x20 || c == del || has(ES_READONLY))
        return;
    insert(std::string(1, static_cast<char>(c)));
}

// Nothing leaves a password field for the clipboard.
void EditControl::copy() {
    if (!is_password() && text_.has_selection())
        edit_clipboard::set_text(text_.selection());
}

void EditControl::cut() {
    if (is_password() || has(ES_READONLY) || !text_.has_selection())
        return;
    edit_clipboard::set_text(text_.selection());
    erase_selection();
}

// A single line takes the clipboard's text up to its first line break.
void EditControl::paste() {
    if (has(ES_READONLY))
        return;
    std::string_view text = edit_clipboard::text();
    text = text.substr(0, text.find_first_of("\r\n"));
    if (!text.empty())
        insert(text);
}

void EditControl::button_down(WPARAM keys, LPARAM at) {
    if (!IsWindowEnabled(hwnd_))
        return;
    if (GetFocus() != hwnd_) {
        SetFocus(hwnd_);
        // The parent heard EN_SETFOCUS and may have moved the focus on.
        if (!alive() || GetFocus() != hwnd_)
            return;
    }
    text_.move_caret(view_.position_at(shown(), x_of(at)), (keys & MK_SHIFT) != 0);
    tracking_ = true;
    SetCapture(hwnd_);
    moved();
}

// Dragging: the caret follows the mouse, the anchor stays; past either end
// of the field the view scrolls after it.
void EditControl::mouse_moved(LPARAM at) {
    if (!tracking_)
        return;
    if (GetCapture() != hwnd_) {
        tracking_ = false;
        return;
    }
    size_t pos = view_.position_at(shown(), x_of(at));
    if (pos == text_.caret())
        return;
    text_.move_caret(pos, true);
    moved();
}

// Windows 3.1 selects the word under a double click.
void EditControl::double_click(LPARAM at) {
    if (!IsWindowEnabled(hwnd_))
        return;
    std::string text = shown();
    auto [start, end] = EditText::word_at(text, view_.position_at(text, x_of(at)));
    text_.select(start, end);
    moved();
}

void EditControl::end_tracking() {
    if (!tracking_)
        return;
    tracking_ = false;
    if (alive() && GetCapture() == hwnd_)
        ReleaseCapture();
}

} // namespace win16::controls
