/*
 * Translates between key names, virtual-key codes and the characters that keys type. Script text
 * goes through parse_chord, which resolves every part with key_from_name and tells modifiers from
 * other keys with modifier_of. key_text goes from a key to its characters, key_for_char from a
 * character back to a key, and both read typing_keys, so a change to that table alters both
 * directions. The functions keep no state; the tables are constant.
 */
#include "host/key_names.h"

#include "host/host.h"

#include <array>
#include <cctype>

namespace win16::keys {
namespace {

struct NamedKey {
    std::string_view name;
    uint16_t key;
};

// A key may have several names, such as Return and Enter. Single letters and digits are not
// listed, as key_from_name handles them before it searches here.
constexpr std::array named_keys{
    NamedKey{"BackSpace", vk::back},  NamedKey{"Tab", vk::tab},
    NamedKey{"Return", vk::enter},    NamedKey{"Enter", vk::enter},
    NamedKey{"Escape", vk::escape},   NamedKey{"Space", vk::space},
    NamedKey{"Prior", vk::prior},     NamedKey{"Next", vk::next},
    NamedKey{"End", vk::end},         NamedKey{"Home", vk::home},
    NamedKey{"Left", vk::left},       NamedKey{"Up", vk::up},
    NamedKey{"Right", vk::right},     NamedKey{"Down", vk::down},
    NamedKey{"Insert", vk::insert},   NamedKey{"Delete", vk::del},
    NamedKey{"Shift", vk::shift},     NamedKey{"Ctrl", vk::control},
    NamedKey{"Control", vk::control}, NamedKey{"Alt", vk::menu},
};

// The keys that type the same character whatever the layout's letters are:
// digits, punctuation and space, unshifted and shifted.
struct TypingKey {
    uint16_t key;
    char plain;
    char shifted;
};

// key_for_char takes the first match and looks at plain before shifted, so space, which has the
// same character in both, comes back without Shift.
constexpr std::array typing_keys{
    TypingKey{'0', '0', ')'},
    TypingKey{'1', '1', '!'},
    TypingKey{'2', '2', '@'},
    TypingKey{'3', '3', '#'},
    TypingKey{'4', '4', '$'},
    TypingKey{'5', '5', '%'},
    TypingKey{'6', '6', '^'},
    TypingKey{'7', '7', '&'},
    TypingKey{'8', '8', '*'},
    TypingKey{'9', '9', '('},
    TypingKey{vk::space, ' ', ' '},
    TypingKey{vk::oem_semicolon, ';', ':'},
    TypingKey{vk::oem_plus, '=', '+'},
    TypingKey{vk::oem_comma, ',', '<'},
    TypingKey{vk::oem_minus, '-', '_'},
    TypingKey{vk::oem_period, '.', '>'},
    TypingKey{vk::oem_slash, '/', '?'},
    TypingKey{vk::oem_backquote, '`', '~'},
    TypingKey{vk::oem_open_bracket, '[', '{'},
    TypingKey{vk::oem_backslash, '\\', '|'},
    TypingKey{vk::oem_close_bracket, ']', '}'},
    TypingKey{vk::oem_quote, '\'', '"'},
};

bool equal_no_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for a negative char other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Lower-case letters must not be accepted here, since their ASCII values are codes of other keys:
// 'p' is 0x70, which is vk::f1.
bool is_letter_key(uint16_t key) {
    return key >= 'A' && key <= 'Z';
}

} // namespace

unsigned modifier_of(uint16_t key) {
    switch (key) {
    case vk::shift: return HostEvent::Shift;
    case vk::control: return HostEvent::Ctrl;
    case vk::menu: return HostEvent::Alt;
    default: return 0;
    }
}

std::optional<uint16_t> key_from_name(std::string_view name) {
    // Runs before the function-key test, so "F" alone is the letter key; "a" and "A" both give
    // 0x41.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(name[0])));
    for (const NamedKey& k : named_keys) {
        if (equal_no_case(k.name, name))
            return k.key;
    }
    if ((name.size() == 2 || name.size() == 3) && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9')
                return std::nullopt;
            n = n * 10 + (c - '0');
        }
        // "F10" gives n = 10 and 0x70 + 10 - 1 = 0x79. The test of the first digit refuses "F0"
        // and padded forms such as "F01"; "F13" fails the range.
        if (name[1] != '0' && n >= 1 && n <= 12)
            return static_cast<uint16_t>(vk::f1 + n - 1);
    }
    return std::nullopt;
}

std::optional<Chord> parse_chord(std::string_view text) {
    Chord chord;
    unsigned held = 0;
    for (;;) {
        size_t plus = text.find('+');
        // Without a plus, substr takes the whole remaining text. An empty part, as in "Alt+" or
        // "+a", matches no name and fails the chord.
        std::optional<uint16_t> key = key_from_name(text.substr(0, plus));
        if (!key)
            return std::nullopt;
        if (plus == std::string_view::npos) {
            chord.key = *key;
            return chord;
        }
        unsigned bit = modifier_of(*key);
        // What stands before a plus must be a modifier not yet held. "Ctrl+Control+a" is refused
        // because both names share one bit. The last key is not checked, so "Shift" alone is a
        // chord.
        if (bit == 0 || (held & bit))
            return std::nullopt;
        held |= bit;
        chord.modifiers.push_back(*key);
        text.remove_prefix(plus + 1);
    }
}

std::string control_text(uint16_t key, unsigned modifiers) {
    // Tested before Ctrl, so Ctrl+Alt types nothing either.
    if (modifiers & HostEvent::Alt)
        return "";
    if (modifiers & HostEvent::Ctrl) {
        // Ctrl+C gives 0x43 - 0x41 + 1 = 3.
        if (is_letter_key(key))
            return std::string(1, static_cast<char>(key - 'A' + 1));
        if (key == vk::enter)
            return "\n";
        if (key == vk::back)
            return "\x7f";
        return "";
    }
    switch (key) {
    case vk::enter: return "\r";
    case vk::escape: return "\x1b";
    case vk::back: return "\b";
    case vk::tab: return "\t";
    default: return "";
    }
}

std::string key_text(uint16_t key, unsigned modifiers) {
    // Returning here keeps the tables below from typing a plain character for a combination:
    // Ctrl+1 gives no text, not "1".
    if (modifiers & (HostEvent::Alt | HostEvent::Ctrl))
        return control_text(key, modifiers);
    bool shifted = modifiers & HostEvent::Shift;
    if (is_letter_key(key))
        return std::string(1, static_cast<char>(shifted ? key : key - 'A' + 'a'));
    for (const TypingKey& k : typing_keys) {
        if (k.key == key)
            return std::string(1, shifted ? k.shifted : k.plain);
    }
    // Shift has no effect on these keys: Shift+Tab still types a tab.
    return control_text(key, modifiers);
}

CharKey key_for_char(char c) {
    if (c >= 'a' && c <= 'z')
        return {static_cast<uint16_t>(c - 'a' + 'A'), false};
    if (c >= 'A' && c <= 'Z')
        return {static_cast<uint16_t>(c), true};
    // Tab is not in typing_keys, so it needs its own case. Other control characters, such as a
    // carriage return, end with key 0.
    if (c == '\t')
        return {vk::tab, false};
    for (const TypingKey& k : typing_keys) {
        if (k.plain == c)
            return {k.key, false};
        if (k.shifted == c)
            return {k.key, true};
    }
    return {};
}

} // namespace win16::keys
