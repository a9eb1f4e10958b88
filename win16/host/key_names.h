// Virtual-key codes, the names that scripts give keys, and the text that a
// key types on a US keyboard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::keys {

// The codes the hosts produce. Letters and digits are their upper-case ASCII
// codes.
namespace vk {
inline constexpr uint16_t back = 0x08;
inline constexpr uint16_t tab = 0x09;
inline constexpr uint16_t enter = 0x0D;
inline constexpr uint16_t shift = 0x10;
inline constexpr uint16_t control = 0x11;
inline constexpr uint16_t menu = 0x12;
inline constexpr uint16_t pause = 0x13;
inline constexpr uint16_t capital = 0x14;
inline constexpr uint16_t escape = 0x1B;
inline constexpr uint16_t space = 0x20;
inline constexpr uint16_t prior = 0x21;
inline constexpr uint16_t next = 0x22;
inline constexpr uint16_t end = 0x23;
inline constexpr uint16_t home = 0x24;
inline constexpr uint16_t left = 0x25;
inline constexpr uint16_t up = 0x26;
inline constexpr uint16_t right = 0x27;
inline constexpr uint16_t down = 0x28;
inline constexpr uint16_t snapshot = 0x2C;
inline constexpr uint16_t insert = 0x2D;
inline constexpr uint16_t del = 0x2E;
inline constexpr uint16_t numpad0 = 0x60;
inline constexpr uint16_t multiply = 0x6A;
inline constexpr uint16_t add = 0x6B;
inline constexpr uint16_t subtract = 0x6D;
inline constexpr uint16_t decimal = 0x6E;
inline constexpr uint16_t divide = 0x6F;
inline constexpr uint16_t f1 = 0x70;
inline constexpr uint16_t numlock = 0x90;
inline constexpr uint16_t scroll = 0x91;
// The punctuation keys of a US keyboard.
inline constexpr uint16_t oem_semicolon = 0xBA;
inline constexpr uint16_t oem_plus = 0xBB;
inline constexpr uint16_t oem_comma = 0xBC;
inline constexpr uint16_t oem_minus = 0xBD;
inline constexpr uint16_t oem_period = 0xBE;
inline constexpr uint16_t oem_slash = 0xBF;
inline constexpr uint16_t oem_backquote = 0xC0;
inline constexpr uint16_t oem_open_bracket = 0xDB;
inline constexpr uint16_t oem_backslash = 0xDC;
inline constexpr uint16_t oem_close_bracket = 0xDD;
inline constexpr uint16_t oem_quote = 0xDE;
} // namespace vk

// The HostEvent modifier bit that a modifier key holds, 0 for other keys.
unsigned modifier_of(uint16_t key);

// A key by the name a script gives it ("F1", "Return", "a", "Shift"),
// without regard to case.
std::optional<uint16_t> key_from_name(std::string_view name);

// "Alt+F4", "Shift+Tab": the modifier keys in the order written, then the key.
struct Chord {
    std::vector<uint16_t> modifiers;
    uint16_t key = 0;
};
std::optional<Chord> parse_chord(std::string_view text);

// The control character that a key types with these modifiers (Return,
// Escape, BackSpace, Tab, Ctrl+letter), or nothing. Alt types nothing.
std::string control_text(uint16_t key, unsigned modifiers);

// All that a key types on a US keyboard: control_text, and the characters of
// the letter, digit, punctuation and space keys.
std::string key_text(uint16_t key, unsigned modifiers);

// The key of a US keyboard that types c, and whether it takes Shift; key 0
// when none does.
struct CharKey {
    uint16_t key = 0;
    bool shift = false;
};
CharKey key_for_char(char c);

} // namespace win16::keys
