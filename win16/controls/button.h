// The BUTTON class: push buttons (default or not), check boxes, radio
// buttons and group boxes, as Windows 3.1 draws and drives them.
//
// A button keeps its state in its window's extra bytes, as Windows does: the
// state word at 0 (its low four bits are what BM_GETSTATE reports), the
// font at 2.
#pragma once

#include <windows.h>

namespace win16::controls {

// RegisterClass of "BUTTON" for every module (hInstance 0, CS_GLOBALCLASS).
void register_button_class();

// One button window, seen through its style and its state word.
class Button {
  public:
    enum class Kind { Push, Check, Radio, Group };

    // The state word's bits.
    static constexpr WORD check_mask = 0x0003; // 0, 1, or 2 (greyed, three-state boxes)
    static constexpr WORD pushed = 0x0004;     // drawn pressed
    static constexpr WORD focused = 0x0008;
    static constexpr WORD mouse_down = 0x0010; // the left button went down on it
    static constexpr WORD space_down = 0x0020; // Space went down on it
    static constexpr WORD reported_bits = 0x000F;

    static constexpr INT extra_bytes = 4;

    explicit Button(HWND hwnd) : hwnd_(hwnd) {}

    HWND hwnd() const { return hwnd_; }
    DWORD style() const { return static_cast<DWORD>(GetWindowLong(hwnd_, GWL_STYLE)); }
    Kind kind() const;
    bool is_default() const { return (style() & 0x0F) == BS_DEFPUSHBUTTON; }
    bool is_automatic() const;
    bool three_state() const;
    bool text_on_left() const { return (style() & BS_LEFTTEXT) != 0; }

    WORD state() const { return GetWindowWord(hwnd_, state_offset); }
    bool has(WORD bits) const { return (state() & bits) != 0; }
    // True when that changed the state.
    bool set(WORD bits, bool on);
    WORD check() const { return state() & check_mask; }
    bool set_check(WORD check);

    HFONT font() const { return GetWindowWord(hwnd_, font_offset); }
    void set_font(HFONT font) { SetWindowWord(hwnd_, font_offset, font); }

  private:
    static constexpr INT state_offset = 0;
    static constexpr INT font_offset = 2;

    HWND hwnd_;
};

// Draws all of the button (button_paint.cpp).
void paint_button(const Button& button, HDC dc);

} // namespace win16::controls
