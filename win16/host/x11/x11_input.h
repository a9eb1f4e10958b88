// X input events in the host's terms, for both X hosts.
#pragma once

#include "host/host.h"

#include <X11/Xlib.h>

#include <optional>
#include <set>

namespace win16::x11 {

// The HostEvent button of an X button; nothing for the wheel and the rest.
std::optional<int> host_button(unsigned x_button);

// A key press or release, without a place; keys_down holds the keycodes
// that are down, so that a press of one of them is a repeat. Nothing for a
// key that is no Windows key and types nothing.
std::optional<HostEvent> key_event(XKeyEvent& key, std::set<unsigned>& keys_down);

} // namespace win16::x11
