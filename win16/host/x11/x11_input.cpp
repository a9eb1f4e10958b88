/*
 * Turns X keys and button numbers into the host's terms. Xlib looks a key up for its keysym and
 * Latin-1 text, and x11_keys makes the virtual key, modifiers and text of them. The caller keeps
 * the set of held keys and must pass the same one for presses and releases.
 */
#include "host/x11/x11_input.h"

#include "host/key_names.h"
#include "host/x11/x11_keys.h"

#include <X11/Xutil.h>

#include <string>

namespace win16::x11 {

std::optional<int> host_button(unsigned x_button) {
    switch (x_button) {
    case Button1: return HostEvent::Left;
    case Button2: return HostEvent::Middle;
    case Button3: return HostEvent::Right;
    default: return std::nullopt; // the wheel and the rest
    }
}

std::optional<HostEvent> key_event(XKeyEvent& key, std::set<unsigned>& keys_down) {
    HostEvent e;
    e.kind = key.type == KeyPress ? HostEvent::Kind::KeyDown : HostEvent::Kind::KeyUp;
    char typed[16];
    KeySym keysym = NoSymbol;
    int length = XLookupString(&key, typed, sizeof typed, &keysym, nullptr);
    e.vk = x11_keys::vk_from_keysym(keysym, x11_keys::us_keysym_of_keycode(key.keycode));
    e.modifiers = x11_keys::modifiers_from_state(key.state);
    if (e.kind == HostEvent::Kind::KeyDown) {
        e.repeat = !keys_down.insert(key.keycode).second;
        std::string text = x11_keys::typed_text(typed, length);
        // Alt without Ctrl drops the typed text, so Alt+F carries no "f", just what control_text
        // gives.
        bool alt_alone = (e.modifiers & HostEvent::Alt) && !(e.modifiers & HostEvent::Ctrl);
        // Control characters are the layer's: X types some that Windows does not.
        e.text = !text.empty() && !alt_alone ? text : keys::control_text(e.vk, e.modifiers);
    } else {
        keys_down.erase(key.keycode);
    }
    // keys_down is already updated here, so a dropped key is tracked too.
    if (e.vk == 0 && e.text.empty())
        return std::nullopt;
    return e;
}

} // namespace win16::x11
