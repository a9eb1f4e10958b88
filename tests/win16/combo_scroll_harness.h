// The parent window for the COMBOBOX and SCROLLBAR tests, over the shared
// harness of the controls.
#pragma once

#include "controls/combobox.h"
#include "controls/scrollbar.h"
#include "support/control_harness.h"
#include "window/state.h"

#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace combo_scroll_test {

using control_harness::black;
using control_harness::face;
using control_harness::highlight;
using control_harness::shadow;
using control_harness::white;

// A WM_COMMAND or WM_VSCROLL that the parent heard, and when.
struct Note {
    UINT message;
    WPARAM wParam;
    WORD low;  // LOWORD(lParam)
    WORD high; // HIWORD(lParam)
    uint64_t time;
    bool operator==(const Note& o) const {
        return message == o.message && wParam == o.wParam && low == o.low && high == o.high;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Note& n) {
    return out << (n.message == WM_COMMAND ? "WM_COMMAND(" : "WM_VSCROLL(") << n.wParam << ", "
               << n.low << ", " << n.high << ")";
}

// WM_COMMAND from combo box id with a notification code.
inline Note command(WORD id, HWND combo, int code) {
    return {WM_COMMAND, id, combo, static_cast<WORD>(code), 0};
}
// WM_VSCROLL from a scroll bar.
inline Note vscroll(int code, HWND bar, int pos = 0) {
    return {WM_VSCROLL, static_cast<WPARAM>(code), static_cast<WORD>(pos), bar, 0};
}

class Harness : public control_harness::HarnessBase {
  public:
    explicit Harness(win16::Size screen = {640, 480}) : HarnessBase(screen) {
        win16::controls::register_combobox_class();
        win16::controls::register_scrollbar_class();
        heard().clear();
        on_vscroll() = {};
        parent_brush() = 0;
        colour_types().clear();
        open_parent("ComboScrollTestParent", parent_proc);
    }
    ~Harness() {
        on_vscroll() = {};
        if (font_)
            DeleteObject(font_);
    }

    HWND create(LPCSTR cls, DWORD style, int x, int y, int cx, int cy, WORD id) {
        return HarnessBase::create(cls, "", style, x, y, cx, cy, id);
    }

    // The dialog font of the setup dialog: 8-point "Helv".
    HFONT dialog_font() {
        if (!font_)
            font_ = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                               VARIABLE_PITCH | FF_SWISS, "Helv");
        return font_;
    }

    // A key pressed and released, with Shift, Ctrl or Alt held.
    void key(WORD vk, unsigned modifiers = 0, std::string text = {}) {
        queue_key(true, vk, modifiers, std::move(text));
        queue_key(false, vk, modifiers);
        pump();
    }
    // A letter key that types c.
    void type(char c) {
        key(static_cast<WORD>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c), 0, std::string(1, c));
    }

    // The types of WM_CTLCOLOR the parent was asked for; it answers with
    // parent_brush() and blue text.
    static std::vector<WORD>& colour_types() {
        static std::vector<WORD> types;
        return types;
    }

    // Called for each WM_VSCROLL the parent gets, after it is noted.
    static std::function<void(WPARAM, LPARAM)>& on_vscroll() {
        static std::function<void(WPARAM, LPARAM)> hook;
        return hook;
    }

    // The notifications heard since the last call.
    std::vector<Note> take_notes() {
        std::vector<Note> out;
        out.swap(heard());
        return out;
    }

  private:
    static std::vector<Note>& heard() {
        static std::vector<Note> list;
        return list;
    }

    static LRESULT parent_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND || message == WM_VSCROLL) {
            auto* host =
                static_cast<const control_harness::QueueHost*>(win16::window::state().host);
            heard().push_back(
                {message, wParam, LOWORD(lParam), HIWORD(lParam), host ? host->now_ms() : 0});
            if (message == WM_VSCROLL && on_vscroll())
                on_vscroll()(wParam, lParam);
            return 0;
        }
        if (message == WM_CTLCOLOR) {
            colour_types().push_back(HIWORD(lParam));
            if (parent_brush()) {
                SetTextColor(static_cast<HDC>(wParam), RGB(0, 0, 255));
                return parent_brush();
            }
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }

    HFONT font_ = 0;
};

} // namespace combo_scroll_test
