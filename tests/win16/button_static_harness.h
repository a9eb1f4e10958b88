// The parent window for the BUTTON and STATIC tests, over the shared harness
// of the controls.
#pragma once

#include "controls/button.h"
#include "controls/static.h"
#include "support/control_harness.h"

#include <windows.h>

#include <ostream>
#include <vector>

namespace controls_test {

using control_harness::black;
using control_harness::face;
using control_harness::shadow;
using control_harness::white;

// What the parent heard: a WM_COMMAND, with the control's check at that moment.
struct Notification {
    WORD id;
    HWND control;
    WORD code;
    LRESULT check;
    bool operator==(const Notification&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Notification& n) {
    return out << "{id " << n.id << ", hwnd " << n.control << ", code " << n.code << ", check "
               << n.check << "}";
}

// The parent: a white popup that records WM_COMMAND and its own clicks, and
// answers WM_CTLCOLOR with a brush of the test's choice (0: DefWindowProc).
class Harness : public control_harness::HarnessBase {
  public:
    explicit Harness(win16::Size screen = {640, 480}) : HarnessBase(screen) {
        win16::controls::register_button_class();
        win16::controls::register_static_class();
        parent_brush() = 0;
        heard().clear();
        parent_clicks() = 0;
        open_parent("ControlsTestParent", parent_proc);
    }

    void key(WORD vk, bool down) {
        queue_key(down, vk);
        pump();
    }

    // The notifications heard since the last call.
    std::vector<Notification> take_notifications() {
        std::vector<Notification> out;
        out.swap(heard());
        return out;
    }
    static int& parent_clicks() {
        static int clicks = 0;
        return clicks;
    }

  private:
    static std::vector<Notification>& heard() {
        static std::vector<Notification> list;
        return list;
    }

    static LRESULT parent_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_COMMAND: {
            HWND control = LOWORD(lParam);
            heard().push_back(
                {wParam, control, HIWORD(lParam), SendMessage(control, BM_GETCHECK, 0, 0)});
            return 0;
        }
        case WM_LBUTTONDOWN: ++parent_clicks(); return 0;
        case WM_CTLCOLOR:
            if (parent_brush()) {
                SetTextColor(static_cast<HDC>(wParam), RGB(0, 0, 255));
                SetBkColor(static_cast<HDC>(wParam), RGB(255, 255, 0));
                return parent_brush();
            }
            return DefWindowProc(hwnd, message, wParam, lParam);
        default: return DefWindowProc(hwnd, message, wParam, lParam);
        }
    }
};

} // namespace controls_test
