// SDL's keys in Windows terms.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace win16::sdl_keys {

// The virtual-key code of an SDL key; 0 for one that Windows has no code
// for. Letters, digits and punctuation go by the layout where it has them,
// else by where the key sits on a US keyboard.
uint16_t vk_from_sdl(const SDL_Keysym& key);

// SDL's modifier state as HostEvent modifiers.
unsigned modifiers_from_sdl(uint16_t sdl_modifiers);

} // namespace win16::sdl_keys
