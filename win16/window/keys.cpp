// Key state and characters: GetKeyState, GetAsyncKeyState, TranslateMessage.
#include "core/trace.h"
#include "window/input.h"
#include "window/state.h"

namespace win16::window {
namespace {

// WM_CHAR lies between WM_KEYDOWN and WM_SYSKEYUP, but its wParam is a character, not a key:
// Ctrl+P types 0x10, which would pass for VK_SHIFT.
bool is_key_message(UINT m) {
    return m >= WM_KEYDOWN && m <= WM_SYSKEYUP && m != WM_CHAR;
}

// What a key types when the host did not say: the control characters and,
// with Alt, the letter (for mnemonics) and the space (for the system menu).
std::string implied_text(WPARAM vk, bool sys, bool shift, bool ctrl) {
    switch (vk) {
    case VK_BACK: return "\b";
    case VK_TAB: return "\t";
    case VK_RETURN: return "\r";
    case VK_ESCAPE: return "\x1b";
    default: break;
    }
    // Letter keys have the codes of the capitals. Alt+F gives 'f' and Ctrl+C gives 'C' - 'A' + 1 =
    // 3; a plain letter gives nothing, so translate() posts no character for it.
    if (vk >= 'A' && vk <= 'Z') {
        if (sys)
            return std::string(1, static_cast<char>(shift ? vk : vk - 'A' + 'a'));
        if (ctrl)
            return std::string(1, static_cast<char>(vk - 'A' + 1));
    }
    if (sys && ((vk >= '0' && vk <= '9') || vk == VK_SPACE))
        return std::string(1, static_cast<char>(vk));
    return {};
}

bool same_message(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam &&
           a.lParam == b.lParam && a.time == b.time;
}

} // namespace

void InputState::took(const Ready& r) {
    UINT m = r.msg.message;
    auto set_modifier = [&](int vk, bool held) {
        if (held)
            keys_[vk] |= down_bit;
        else
            keys_[vk] &= ~down_bit;
    };
    // A message of Shift, Ctrl or Alt itself skips the host's modifiers: if they set the down bit
    // first, the press would look like a repeat below and not flip the toggle.
    bool own_key = is_key_message(m) && (r.msg.wParam == VK_SHIFT || r.msg.wParam == VK_CONTROL ||
                                         r.msg.wParam == VK_MENU);
    if (!own_key) {
        set_modifier(VK_SHIFT, r.modifiers & HostEvent::Shift);
        set_modifier(VK_CONTROL, r.modifiers & HostEvent::Ctrl);
        set_modifier(VK_MENU, r.modifiers & HostEvent::Alt);
    }
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
        uint8_t& k = keys_[r.msg.wParam & 0xFF];
        // Flips only as the key goes from up to down, so auto-repeat leaves the toggle alone.
        if (!(k & down_bit))
            k ^= toggle_bit;
        k |= down_bit;
        last_key_ = r;
    } else if (m == WM_KEYUP || m == WM_SYSKEYUP) {
        keys_[r.msg.wParam & 0xFF] &= ~down_bit;
    }
    bool mouse = (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
                 (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
    // A move comes one before the first button message: rel would be -1 and press the left button.
    if (mouse && m != WM_MOUSEMOVE && m != WM_NCMOUSEMOVE) {
        int rel = static_cast<int>(m >= WM_MOUSEFIRST ? m - WM_LBUTTONDOWN : m - WM_NCLBUTTONDOWN);
        // Each button has three messages: down, up, double click. WM_RBUTTONUP gives rel 4: 4 / 3
        // = 1 is the right button, 4 % 3 = 1 is up. A double click counts as down.
        int vk = rel / 3 == 1 ? VK_RBUTTON : rel / 3 == 2 ? VK_MBUTTON : VK_LBUTTON;
        if (rel % 3 == 1)
            keys_[vk] &= ~down_bit;
        else
            keys_[vk] |= down_bit;
    }
}

bool InputState::translate(const MSG& msg) {
    if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)
        return true;
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    bool sys = msg.message == WM_SYSKEYDOWN;
    std::string text;
    // The host's text belongs to one key press, so the time must match too; any other message gets
    // the implied text.
    if (last_key_ && same_message(last_key_->msg, msg))
        text = last_key_->text;
    if (text.empty())
        text = implied_text(msg.wParam, sys, key_state(VK_SHIFT) < 0, key_state(VK_CONTROL) < 0);
    // Unsigned, so that a character such as 0xE9 arrives as 233 and not as a negative number.
    for (unsigned char c : text)
        post_message(msg.hwnd, sys ? WM_SYSCHAR : WM_CHAR, c, msg.lParam);
    return true;
}

INT InputState::key_state(int vk) const {
    uint8_t k = keys_[static_cast<size_t>(vk) & 0xFF];
    // A held key gives 0xFF80, negative as int16_t, which is why translate() tests for < 0.
    return static_cast<INT>(static_cast<int16_t>((k & down_bit ? 0xFF80 : 0) | (k & toggle_bit)));
}

// Reads async_, which took() does not change. Asking clears the pressed bit, so a press is
// reported to one caller only.
INT InputState::async_key_state(int vk) {
    uint8_t& k = async_[static_cast<size_t>(vk) & 0xFF];
    int result = (k & down_bit ? 0x8000 : 0) | (k & pressed_bit);
    k &= ~pressed_bit;
    return static_cast<INT>(static_cast<int16_t>(result));
}

} // namespace win16::window

using namespace win16;
using namespace win16::window;

INT WINAPI GetKeyState(INT nVirtKey) {
    trace::Call call("GetKeyState", nVirtKey);
    return call.result(state().input.key_state(nVirtKey));
}

INT WINAPI GetAsyncKeyState(INT vkey) {
    trace::Call call("GetAsyncKeyState", vkey);
    return call.result(state().input.async_key_state(vkey));
}

BOOL WINAPI TranslateMessage(const MSG* lpmsg) {
    trace::Call call("TranslateMessage", lpmsg);
    return call.result(BOOL{lpmsg && translate_message(*lpmsg)});
}
