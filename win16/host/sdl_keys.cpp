/*
 * Maps SDL keys and modifier masks to Windows virtual-key codes and HostEvent flags. vk_from_sdl
 * tries three sources in turn: keys with a fixed meaning, the character the layout gives the key,
 * and the key's place on a US keyboard. A 0 from one source sends it on to the next, and a 0 from
 * the last is the answer.
 */
#include "host/sdl_keys.h"

#include "host/host.h"
#include "host/key_names.h"

namespace win16::sdl_keys {
namespace {

using namespace keys;

uint16_t vk_of_special(SDL_Keycode sym) {
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<uint16_t>(vk::f1 + (sym - SDLK_F1));
    // SDL's codes for F13 to F24 do not follow on from F12, so they need a range of their own; F13
    // becomes f1 + 12.
    if (sym >= SDLK_F13 && sym <= SDLK_F24)
        return static_cast<uint16_t>(vk::f1 + 12 + (sym - SDLK_F13));
    // SDL puts keypad 0 after 9, so this run starts at 1 and the switch handles 0. Keypad 5 gives
    // numpad0 + 1 + 4.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return static_cast<uint16_t>(vk::numpad0 + 1 + (sym - SDLK_KP_1));
    switch (sym) {
    case SDLK_BACKSPACE: return vk::back;
    case SDLK_TAB: return vk::tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return vk::enter;
    case SDLK_ESCAPE: return vk::escape;
    case SDLK_SPACE: return vk::space;
    case SDLK_PAGEUP: return vk::prior;
    case SDLK_PAGEDOWN: return vk::next;
    case SDLK_END: return vk::end;
    case SDLK_HOME: return vk::home;
    case SDLK_LEFT: return vk::left;
    case SDLK_UP: return vk::up;
    case SDLK_RIGHT: return vk::right;
    case SDLK_DOWN: return vk::down;
    case SDLK_INSERT: return vk::insert;
    case SDLK_DELETE: return vk::del;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::control;
    case SDLK_LALT:
    case SDLK_RALT: return vk::menu;
    case SDLK_PAUSE: return vk::pause;
    case SDLK_CAPSLOCK: return vk::capital;
    case SDLK_PRINTSCREEN: return vk::snapshot;
    case SDLK_NUMLOCKCLEAR: return vk::numlock;
    case SDLK_SCROLLLOCK: return vk::scroll;
    case SDLK_KP_0: return vk::numpad0;
    case SDLK_KP_MULTIPLY: return vk::multiply;
    case SDLK_KP_PLUS: return vk::add;
    case SDLK_KP_MINUS: return vk::subtract;
    case SDLK_KP_PERIOD: return vk::decimal;
    case SDLK_KP_DIVIDE: return vk::divide;
    default: return 0;
    }
}

// The character that the key at this place types on a US keyboard.
char us_char_of(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<char>('a' + (code - SDL_SCANCODE_A));
    // The scancodes run from 1 to 9 and then 0, unlike the characters, so 0 is handled apart.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<char>('1' + (code - SDL_SCANCODE_1));
    switch (code) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_MINUS: return '-';
    case SDL_SCANCODE_EQUALS: return '=';
    case SDL_SCANCODE_LEFTBRACKET: return '[';
    case SDL_SCANCODE_RIGHTBRACKET: return ']';
    case SDL_SCANCODE_BACKSLASH: return '\\';
    case SDL_SCANCODE_SEMICOLON: return ';';
    case SDL_SCANCODE_APOSTROPHE: return '\'';
    case SDL_SCANCODE_GRAVE: return '`';
    case SDL_SCANCODE_COMMA: return ',';
    case SDL_SCANCODE_PERIOD: return '.';
    case SDL_SCANCODE_SLASH: return '/';
    default: return 0;
    }
}

} // namespace

uint16_t vk_from_sdl(const SDL_Keysym& key) {
    // Comes first so that keypad keys get their numpad codes.
    if (uint16_t code = vk_of_special(key.sym))
        return code;
    // Printable ASCII apart from the space, which was handled above. On a French layout the key in
    // the US Q position has the sym 'a' and so counts as A.
    if (key.sym > ' ' && key.sym < 0x7F) {
        if (uint16_t code = key_for_char(static_cast<char>(key.sym)).key)
            return code;
    }
    // Reached with a Cyrillic layout, for example, whose letters lie beyond ASCII: the key in the
    // US A position then still gives the code for 'a'.
    char c = us_char_of(key.scancode);
    return c ? key_for_char(c).key : 0;
}

// Each KMOD mask covers the left and right key, so either or both set one flag. Caps Lock and Num
// Lock are left out.
unsigned modifiers_from_sdl(uint16_t sdl_modifiers) {
    unsigned modifiers = 0;
    if (sdl_modifiers & KMOD_SHIFT)
        modifiers |= HostEvent::Shift;
    if (sdl_modifiers & KMOD_CTRL)
        modifiers |= HostEvent::Ctrl;
    if (sdl_modifiers & KMOD_ALT)
        modifiers |= HostEvent::Alt;
    return modifiers;
}

} // namespace win16::sdl_keys
