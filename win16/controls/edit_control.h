// One single-line edit window: its text and view, and what it does with
// each message. edit.cpp finds it by handle for the window procedure;
// edit_input.cpp holds the keyboard, mouse and clipboard handling.
//
// Every notification runs the parent's code, which may change this edit's
// text again or destroy it: the state is whole before each one, and after
// each one alive() says whether the window is still there.
#pragma once

#include "controls/edit_text.h"
#include "controls/edit_view.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace win16::controls {

class EditControl {
  public:
    EditControl(HWND hwnd, const CREATESTRUCT& create);
    EditControl(const EditControl&) = delete;
    EditControl& operator=(const EditControl&) = delete;

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    // The window is gone (WM_NCDESTROY): nothing may reach it any more.
    void detach() { hwnd_ = 0; }
    bool alive() const { return hwnd_ != 0; }
    // Once a password field, always one to the trace.
    bool secret() const { return secret_; }

  private:
    DWORD style() const;
    bool has(DWORD style_bit) const { return (style() & style_bit) != 0; }
    bool is_password() const { return password_char_ != 0; }
    EditText::Case text_case() const { return case_of(style()); }
    static EditText::Case case_of(DWORD style);
    std::string shown() const;
    std::string shown_after(std::string_view replacement) const;

    // Changes, and what follows them: notifications and the redraw.
    void insert(std::string_view text);
    size_t fitting(std::string_view text, size_t most) const;
    void erase(bool forward);
    void erase_selection();
    void changed();
    void moved();
    bool reveal_caret();
    void redraw();
    void notify(WORD code);

    LRESULT set_text(LPCSTR text);
    LRESULT get_text(WPARAM size, LPARAM buffer) const;
    LRESULT set_selection(WPARAM no_scroll, LPARAM range);
    void set_password_char(char c);
    void set_style_bit(DWORD bit, bool on);
    void set_font(HFONT font, bool redraw_now);
    void resized();
    void focus_changed(bool gained);
    void paint();

    // edit_input.cpp
    void key_down(WPARAM vk);
    void character(unsigned char c);
    void copy();
    void cut();
    void paste();
    void button_down(WPARAM keys, LPARAM at);
    void mouse_moved(LPARAM at);
    void double_click(LPARAM at);
    void end_tracking();

    HWND hwnd_;
    EditText text_;
    EditView view_;
    HFONT font_ = 0; // 0: the system font
    char password_char_ = 0;
    bool secret_ = false;
    bool focused_ = false;
    bool modified_ = false;
    bool tracking_ = false; // the left button went down here and holds the capture
};

} // namespace win16::controls
