/*
 * Turns the compositor's key codes into the program's key events by way of an XKB keymap and
 * state. A keymap has to be set first: until then modifiers are dropped and keys give no event.
 * key() also starts and stops the repeat of a held key; next_repeat() tells when the next one is
 * due, and repeat() makes it once that time has come. Both build their event in event_of().
 */
#include "host/wayland/keyboard.h"

#include "host/key_names.h"
#include "host/x11/x11_keys.h"
#include "text/ansi.h"

#include <algorithm>
#include <string>

namespace win16::wayland {
namespace {

// XKB numbers keys as X does: the evdev code plus 8.
constexpr uint32_t xkb_offset = 8;

} // namespace

Keyboard::Keyboard() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

Keyboard::~Keyboard() {
    if (state_)
        xkb_state_unref(state_);
    if (keymap_)
        xkb_keymap_unref(keymap_);
    if (context_)
        xkb_context_unref(context_);
}

bool Keyboard::set_keymap(const char* text, size_t length) {
    if (!context_)
        return false;
    // The compositor's text ends in a NUL that is no part of the keymap.
    while (length > 0 && text[length - 1] == '\0')
        --length;
    // The new keymap and state are both made before the old ones are released, so a text that
    // fails to compile leaves the keyboard working as it was.
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(
        context_, text, length, XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return false;
    xkb_state* state = xkb_state_new(keymap);
    if (!state) {
        xkb_keymap_unref(keymap);
        return false;
    }
    if (state_)
        xkb_state_unref(state_);
    if (keymap_)
        xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = state;
    // The held key's code may mean something else in the new keymap, so its repeat ends here.
    repeating_.reset();
    return true;
}

void Keyboard::set_modifiers(uint32_t depressed, uint32_t latched, uint32_t locked,
                             uint32_t group) {
    if (state_)
        xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

unsigned Keyboard::modifiers() const {
    if (!state_)
        return 0;
    auto active = [this](const char* name) {
        return xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    unsigned held = 0;
    if (active(XKB_MOD_NAME_SHIFT))
        held |= HostEvent::Shift;
    if (active(XKB_MOD_NAME_CTRL))
        held |= HostEvent::Ctrl;
    if (active(XKB_MOD_NAME_ALT))
        held |= HostEvent::Alt;
    return held;
}

std::optional<HostEvent> Keyboard::event_of(uint32_t code, bool down) {
    if (!state_)
        return std::nullopt;
    xkb_keycode_t key = code + xkb_offset;
    HostEvent e;
    e.kind = down ? HostEvent::Kind::KeyDown : HostEvent::Kind::KeyUp;
    // XKB's keysyms are X's.
    xkb_keysym_t sym = xkb_state_key_get_one_sym(state_, key);
    e.vk = x11_keys::vk_from_keysym(sym, x11_keys::us_keysym_of_keycode(key));
    e.modifiers = modifiers();
    if (down) {
        char utf8[64] = {};
        xkb_state_key_get_utf8(state_, key, utf8, sizeof utf8);
        std::string text;
        // Control characters are the layer's: XKB types some that Windows does not.
        if (static_cast<unsigned char>(utf8[0]) >= 0x20 && utf8[0] != 0x7F)
            text = text::utf8_to_ansi(utf8);
        // Alt without Ctrl types no text of its own, but Ctrl and Alt together may, as many
        // layouts reach characters that way.
        bool alt_alone = (e.modifiers & HostEvent::Alt) && !(e.modifiers & HostEvent::Ctrl);
        e.text = !text.empty() && !alt_alone ? text : keys::control_text(e.vk, e.modifiers);
    }
    // Only a press carries text, so the release of a key without a virtual key code is dropped
    // here.
    if (e.vk == 0 && e.text.empty())
        return std::nullopt;
    return e;
}

std::optional<HostEvent> Keyboard::key(uint32_t code, bool down, uint64_t now_ms) {
    // Only the latest repeating key repeats: pressing another such key takes over, and a key that
    // does not repeat leaves the current one going.
    if (down && keymap_ && rate_ > 0 && xkb_keymap_key_repeats(keymap_, code + xkb_offset)) {
        repeating_ = code;
        repeat_at_ = now_ms + static_cast<uint64_t>(delay_);
    } else if (!down && repeating_ == code) {
        // Releasing some other key does not stop the repeat.
        repeating_.reset();
    }
    return event_of(code, down);
}

std::optional<uint64_t> Keyboard::next_repeat() const {
    if (!repeating_)
        return std::nullopt;
    return repeat_at_;
}

std::optional<HostEvent> Keyboard::repeat(uint64_t now_ms) {
    if (!repeating_ || now_ms < repeat_at_)
        return std::nullopt;
    // A rate of 30 a second gives 33 ms. Above 1000 the division gives 0, and the lower bound
    // keeps the step at 1 ms. Counting from now_ms means that a late call makes one repeat, not a
    // burst to catch up.
    repeat_at_ = now_ms + static_cast<uint64_t>(std::max(1, 1000 / rate_));
    std::optional<HostEvent> e = event_of(*repeating_, true);
    if (e)
        e->repeat = true;
    return e;
}

} // namespace win16::wayland
