// The Wayland host's keyboard: keys of an XKB keymap, as compositors send
// them, in Windows terms (virtual keys, modifiers, typed text), and the
// repeat of a held key that Wayland leaves to the client.
#include "host/key_names.h"
#include "host/wayland/keyboard.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using win16::HostEvent;
using win16::wayland::Keyboard;
namespace vk = win16::keys::vk;

namespace {

// A keyboard with the keymap that a compositor would send for layout, and
// the modifier masks of that keymap.
struct Layout {
    Keyboard keyboard;
    uint32_t shift = 0, ctrl = 0, alt = 0, altgr = 0;

    explicit Layout(const char* layout) {
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        xkb_rule_names names{"evdev", "pc105", layout, "", ""};
        xkb_keymap* keymap =
            xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (!keymap) {
            xkb_context_unref(context);
            return;
        }
        char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        // As sent: with its terminating NUL.
        loaded = keyboard.set_keymap(text, std::strlen(text) + 1);
        auto mask = [keymap](const char* name) {
            xkb_mod_index_t i = xkb_keymap_mod_get_index(keymap, name);
            return i == XKB_MOD_INVALID ? 0u : 1u << i;
        };
        shift = mask(XKB_MOD_NAME_SHIFT), ctrl = mask(XKB_MOD_NAME_CTRL);
        alt = mask(XKB_MOD_NAME_ALT), altgr = mask("Mod5");
        std::free(text);
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
    }
    bool loaded = false;
};

struct KeyCase {
    const char* layout;
    uint32_t code; // evdev
    uint32_t held; // 0, or 's' (Shift), 'c' (Ctrl), 'a' (Alt), 'g' (AltGr)
    uint16_t vk;
    std::string text; // Windows ANSI
    unsigned modifiers;
};

TEST(WaylandKeyboard, KeysAsWindowsHasThem) {
    const KeyCase cases[] = {
        {"us", KEY_A, 0, 'A', "a", 0},
        {"us", KEY_A, 's', 'A', "A", HostEvent::Shift},
        {"us", KEY_A, 'c', 'A', "\x01", HostEvent::Ctrl}, // Ctrl+letter types its control code
        {"us", KEY_A, 'a', 'A', "", HostEvent::Alt},      // Alt types nothing
        {"us", KEY_1, 's', '1', "!", HostEvent::Shift},
        {"us", KEY_ESC, 0, vk::escape, "\x1b", 0},
        {"us", KEY_ENTER, 0, vk::enter, "\r", 0},
        {"us", KEY_KPENTER, 0, vk::enter, "\r", 0},
        {"us", KEY_BACKSPACE, 0, vk::back, "\b", 0},
        {"us", KEY_TAB, 's', vk::tab, "\t", HostEvent::Shift},
        {"us", KEY_F1, 0, vk::f1, "", 0},
        {"us", KEY_LEFTSHIFT, 0, vk::shift, "", 0},
        {"us", KEY_SEMICOLON, 0, vk::oem_semicolon, ";", 0},
        {"us", KEY_DELETE, 0, vk::del, "", 0},
        // A German layout: the layout's letter counts, and its own characters
        // come as code page 1252 has them.
        {"de", KEY_Y, 0, 'Z', "z", 0},
        {"de", KEY_Z, 0, 'Y', "y", 0},
        {"de", KEY_SEMICOLON, 0, 0xBA, "\xF6", 0}, // ö
        {"de", KEY_E, 'g', 'E', "\x80", 0},        // AltGr+E: the euro sign
        // A layout without Latin letters: where the key sits.
        {"ru", KEY_A, 0, 'A', "?", 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " key " + std::to_string(c.code) + " with " +
                     (c.held ? std::string(1, static_cast<char>(c.held)) : "nothing"));
        Layout layout(c.layout);
        ASSERT_TRUE(layout.loaded);
        uint32_t mask = c.held == 's'   ? layout.shift
                        : c.held == 'c' ? layout.ctrl
                        : c.held == 'a' ? layout.alt
                        : c.held == 'g' ? layout.altgr
                                        : 0;
        layout.keyboard.set_modifiers(mask, 0, 0, 0);
        std::optional<HostEvent> down = layout.keyboard.key(c.code, true, 0);
        ASSERT_TRUE(down);
        EXPECT_EQ(down->kind, HostEvent::Kind::KeyDown);
        EXPECT_EQ(down->vk, c.vk);
        EXPECT_EQ(down->text, c.text);
        EXPECT_EQ(down->modifiers, c.modifiers);
        EXPECT_FALSE(down->repeat);
        std::optional<HostEvent> up = layout.keyboard.key(c.code, false, 10);
        ASSERT_TRUE(up);
        EXPECT_EQ(up->kind, HostEvent::Kind::KeyUp);
        EXPECT_EQ(up->vk, c.vk);
    }
}

TEST(WaylandKeyboard, WithoutAKeymapKeysGiveNothing) {
    Keyboard keyboard;
    EXPECT_FALSE(keyboard.key(KEY_A, true, 0));
    EXPECT_FALSE(keyboard.set_keymap("not a keymap", 12));
    EXPECT_FALSE(keyboard.key(KEY_A, true, 0));
}

TEST(WaylandKeyboard, AHeldKeyRepeatsAtTheCompositorsRate) {
    Layout layout("us");
    ASSERT_TRUE(layout.loaded);
    Keyboard& k = layout.keyboard;
    k.set_repeat(25, 600); // 25 a second, after 600 ms
    ASSERT_TRUE(k.key(KEY_DOWN, true, 1000));
    EXPECT_EQ(k.next_repeat(), 1600u);
    EXPECT_FALSE(k.repeat(1599));
    std::optional<HostEvent> again = k.repeat(1600);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->kind, HostEvent::Kind::KeyDown);
    EXPECT_EQ(again->vk, vk::down);
    EXPECT_TRUE(again->repeat);
    EXPECT_EQ(k.next_repeat(), 1640u);
    // Another key held takes over; its release ends the repeat.
    ASSERT_TRUE(k.key(KEY_B, true, 1610));
    EXPECT_EQ(k.next_repeat(), 2210u);
    ASSERT_TRUE(k.key(KEY_DOWN, false, 1620));
    EXPECT_EQ(k.next_repeat(), 2210u);
    ASSERT_TRUE(k.key(KEY_B, false, 1630));
    EXPECT_FALSE(k.next_repeat());
    // Modifiers do not repeat, and a rate of 0 turns repeat off.
    ASSERT_TRUE(k.key(KEY_LEFTSHIFT, true, 2000));
    EXPECT_FALSE(k.next_repeat());
    k.set_repeat(0, 600);
    ASSERT_TRUE(k.key(KEY_C, true, 3000));
    EXPECT_FALSE(k.next_repeat());
    // The focus gone, nothing is held.
    k.set_repeat(25, 600);
    ASSERT_TRUE(k.key(KEY_D, true, 4000));
    k.release_all();
    EXPECT_FALSE(k.next_repeat());
}

} // namespace
