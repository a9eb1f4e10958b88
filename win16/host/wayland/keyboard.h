// The keyboard as the compositor describes it (an XKB keymap) in Windows
// terms: virtual-key codes, the modifiers held, the text that a key types,
// and the repeat of a held key, which Wayland leaves to its clients.
#pragma once

#include "host/host.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <optional>

namespace win16::wayland {

class Keyboard {
  public:
    Keyboard();
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // The keymap in text form (the compositor's, or one for tests). False
    // when it cannot be read: keys then give nothing.
    bool set_keymap(const char* text, size_t length);
    void set_modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
    // Rate in keys per second (0: no repeat), delay in milliseconds.
    void set_repeat(int rate, int delay) { rate_ = rate, delay_ = delay; }

    // The HostEvent modifiers held.
    unsigned modifiers() const;
    // A press or release of the evdev key code, at now_ms; nothing for a
    // key that Windows has no code for and that types nothing.
    std::optional<HostEvent> key(uint32_t code, bool down, uint64_t now_ms);
    // When the held key next repeats, if one does.
    std::optional<uint64_t> next_repeat() const;
    // The repeat that is due at now_ms, if one is.
    std::optional<HostEvent> repeat(uint64_t now_ms);
    // The focus went elsewhere: no key is held for us any more.
    void release_all() { repeating_.reset(); }

  private:
    std::optional<HostEvent> event_of(uint32_t code, bool down);

    xkb_context* context_;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    int rate_ = 25;
    int delay_ = 600;
    std::optional<uint32_t> repeating_;
    uint64_t repeat_at_ = 0;
};

} // namespace win16::wayland
