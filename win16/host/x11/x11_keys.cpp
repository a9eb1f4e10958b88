/*
 * Maps X keysyms, keycodes, modifier bits and typed bytes to their Windows counterparts. A key's
 * code is sought in three steps: by the named keysyms, by the ASCII character the layout gives,
 * and last by the character at the same place on a US keyboard. The functions hold no state, and 0
 * stands for "no code" throughout, which is what lets one step fall through to the next.
 */
#include "host/x11/x11_keys.h"

#include "host/host.h"
#include "host/key_names.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <string_view>

namespace win16::x11_keys {
namespace {

using namespace keys;

uint16_t vk_of_special(unsigned long sym) {
    // F keys and keypad digits run without gaps in both numberings, so an offset does: XK_F3 gives
    // vk::f1 + 2. A keypad key without Num Lock comes as XK_KP_Home and the like, and is found in
    // the switch.
    if (sym >= XK_F1 && sym <= XK_F24)
        return static_cast<uint16_t>(vk::f1 + (sym - XK_F1));
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return static_cast<uint16_t>(vk::numpad0 + (sym - XK_KP_0));
    switch (sym) {
    case XK_BackSpace: return vk::back;
    case XK_Tab:
    case XK_ISO_Left_Tab: return vk::tab;
    case XK_Return:
    case XK_KP_Enter: return vk::enter;
    case XK_Escape: return vk::escape;
    case XK_space:
    case XK_KP_Space: return vk::space;
    case XK_Prior:
    case XK_KP_Prior: return vk::prior;
    case XK_Next:
    case XK_KP_Next: return vk::next;
    case XK_End:
    case XK_KP_End: return vk::end;
    case XK_Home:
    case XK_KP_Home: return vk::home;
    case XK_Left:
    case XK_KP_Left: return vk::left;
    case XK_Up:
    case XK_KP_Up: return vk::up;
    case XK_Right:
    case XK_KP_Right: return vk::right;
    case XK_Down:
    case XK_KP_Down: return vk::down;
    case XK_Insert:
    case XK_KP_Insert: return vk::insert;
    case XK_Delete:
    case XK_KP_Delete: return vk::del;
    case XK_Shift_L:
    case XK_Shift_R: return vk::shift;
    case XK_Control_L:
    case XK_Control_R: return vk::control;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return vk::menu;
    case XK_Pause: return vk::pause;
    case XK_Caps_Lock: return vk::capital;
    case XK_Print: return vk::snapshot;
    case XK_Num_Lock: return vk::numlock;
    case XK_Scroll_Lock: return vk::scroll;
    case XK_KP_Multiply: return vk::multiply;
    case XK_KP_Add: return vk::add;
    case XK_KP_Subtract: return vk::subtract;
    case XK_KP_Decimal: return vk::decimal;
    case XK_KP_Divide: return vk::divide;
    default: return 0;
    }
}

uint16_t vk_of_char_keysym(unsigned long sym) {
    // Latin-1 keysyms are their characters.
    if (sym > ' ' && sym < 0x7F)
        return key_for_char(static_cast<char>(sym)).key;
    return 0;
}

} // namespace

uint16_t vk_from_keysym(unsigned long keysym, unsigned long us_keysym) {
    if (uint16_t code = vk_of_special(keysym))
        return code;
    // A Cyrillic letter's keysym lies above 0x7F and yields 0 here, so the key at keycode 38 falls
    // through to the US "a" and shortcuts still work. A us_keysym of 0 yields 0 as well.
    if (uint16_t code = vk_of_char_keysym(keysym))
        return code;
    return vk_of_char_keysym(us_keysym);
}

unsigned long us_keysym_of_keycode(unsigned keycode) {
    // Rows of a US keyboard by keycode: the digit row from 10, the letter
    // rows from 24, 38 and 52.
    static constexpr struct {
        // The last row starts at 51 for the backslash, one before its letters: keycode 52 is index
        // 1, "z". Keycodes between rows, such as 22 or 50, match none.
        unsigned first;
        const char* keys;
    } rows[] = {
        {10, "1234567890-="}, {24, "qwertyuiop[]"}, {38, "asdfghjkl;'`"}, {51, "\\zxcvbnm,./"}};
    for (const auto& row : rows) {
        std::string_view keys(row.keys);
        if (keycode >= row.first && keycode < row.first + keys.size())
            return static_cast<unsigned char>(keys[keycode - row.first]);
    }
    return 0;
}

// X reports the state from just before the event, so the press of Shift itself comes without
// Shift. Alt is taken to be Mod1; Caps Lock and other bits are dropped.
unsigned modifiers_from_state(unsigned state) {
    unsigned modifiers = 0;
    if (state & ShiftMask)
        modifiers |= HostEvent::Shift;
    if (state & ControlMask)
        modifiers |= HostEvent::Ctrl;
    if (state & Mod1Mask)
        modifiers |= HostEvent::Alt;
    return modifiers;
}

std::string typed_text(const char* latin1, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        // Unsigned, or 0xE9 could be negative where char is signed and fail the range test. 0xE9
        // is kept; 0x1B and 0x9F are dropped.
        auto c = static_cast<unsigned char>(latin1[i]);
        // Latin-1's printable part is Windows ANSI's; C1 controls type nothing.
        if (c >= 0x20 && c != 0x7F && (c < 0x80 || c >= 0xA0))
            text += static_cast<char>(c);
    }
    return text;
}

} // namespace win16::x11_keys
