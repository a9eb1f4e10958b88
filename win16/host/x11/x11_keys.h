// X keys in Windows terms.
#pragma once

#include <cstdint>
#include <string>

namespace win16::x11_keys {

// The virtual-key code of an X keysym; 0 for one that Windows has no code
// for. us_keysym is what the same key types unshifted on a US keyboard
// (taken from the key's place), used where the layout's own has no code.
uint16_t vk_from_keysym(unsigned long keysym, unsigned long us_keysym);

// What the key with this X keycode types unshifted on a US keyboard, for
// the usual keycodes of X servers (evdev's and the X test servers'); 0 for
// other keys.
unsigned long us_keysym_of_keycode(unsigned keycode);

// X's modifier state as HostEvent modifiers.
unsigned modifiers_from_state(unsigned state);

// The Windows ANSI text that a key typed, from the Latin-1 bytes that X's
// lookup gives; control characters are the layer's own business.
std::string typed_text(const char* latin1, int length);

} // namespace win16::x11_keys
