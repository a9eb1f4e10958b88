/*
 * Turns the lParam of a message, or a whole MSG, into words for the trace. The message number, and
 * from WM_USER up the class of the window too, decides whether an lParam is a number, an address
 * or a text. Only a text for a window found in the tree is read through its pointer. What an edit
 * control hides is masked both in texts and in key messages.
 */
#include "window/message_trace.h"

#include "controls/edit.h"
#include "text/ansi.h"
#include "window/state.h"

#include <cstdint>
#include <string>

namespace win16::window {
namespace {

enum class Kind { Number, Pointer, Text };

Kind for_any_window(UINT message) {
    switch (message) {
    case WM_SETTEXT: return Kind::Text;
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_GETTEXT:
    case WM_GETMINMAXINFO:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_NCCALCSIZE:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_WININICHANGE:
    case WM_DEVMODECHANGE:
    case WM_ASKCBFORMATNAME:
    case WM_MDICREATE: return Kind::Pointer;
    default: return Kind::Number;
    }
}

Kind for_combo_box(UINT message) {
    switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING:
    case CB_DIR: return Kind::Text;
    // The caller's buffer is for the answer, so it holds no text worth reading yet.
    case CB_GETLBTEXT:
    case CB_GETDROPPEDCONTROLRECT: return Kind::Pointer;
    default: return Kind::Number;
    }
}

// Messages from WM_USER up mean what the window's class says they mean.
Kind kind_of(const Window* w, UINT message) {
    if (message < WM_USER)
        return for_any_window(message);
    // Without a class the number could mean anything, so the lParam is not taken for an address.
    if (!w || !w->window_class)
        return Kind::Number;
    const std::string& name = w->window_class->name;
    if (text::compare_no_case(name, "COMBOBOX") == 0)
        return for_combo_box(message);
    if (text::compare_no_case(name, "EDIT") == 0 && message == EM_REPLACESEL)
        return Kind::Text;
    return Kind::Number;
}

std::string text_of(HWND hwnd, const char* text) {
    if (controls::edit_hides_text(hwnd) || trace::is_secret(text))
        return "\"***\"";
    return trace::quote(text);
}

} // namespace

trace::Raw lparam_arg(HWND hwnd, UINT message, LPARAM lParam) {
    Window* w = state().tree.find(hwnd);
    Kind kind = kind_of(w, message);
    auto value = static_cast<uintptr_t>(lParam);
    // Zero and what fits in 16 bits (MAKEINTRESOURCE) are no addresses.
    if (kind == Kind::Number || (value >> 16) == 0)
        return {std::to_string(static_cast<long long>(lParam))};
    // A text is read only where the message goes to a window that takes it.
    if (kind == Kind::Text && w)
        return {text_of(hwnd, reinterpret_cast<const char*>(lParam))};
    // A WM_SETTEXT to an unknown window also ends here, its text unread.
    return {"ptr"};
}

std::string msg_text(const MSG* msg) {
    if (!msg)
        return "0";
    std::string head = "{" + std::to_string(msg->hwnd) + ", " + std::to_string(msg->message) + ", ";
    // The lParam is masked as well, since its scan code tells the key as plainly as wParam does.
    if (msg->message >= WM_KEYDOWN && msg->message <= WM_SYSDEADCHAR &&
        controls::edit_hides_text(msg->hwnd))
        return head + "\"***\", \"***\"}";
    return head + std::to_string(msg->wParam) + ", " +
           std::to_string(static_cast<long long>(msg->lParam)) + "}";
}

} // namespace win16::window
