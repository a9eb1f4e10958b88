// Reading a host's events in tests of the hosts that have real input.
#pragma once

#include "host/host.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace host_events {

// The host's events up to the first that `last` accepts. The deadline only
// keeps a lost event from hanging the test.
inline std::vector<win16::HostEvent>
events_until(win16::Host& host, const std::function<bool(const win16::HostEvent&)>& last) {
    std::vector<win16::HostEvent> events;
    for (;;) {
        auto e = host.wait_event(host.now_ms() + 10000);
        if (!e) {
            ADD_FAILURE() << "an event did not come";
            return events;
        }
        events.push_back(*e);
        if (last(*e))
            return events;
    }
}

// The input among events, a line each: "move 30,40", "press 1",
// "release 1", "down VK MODIFIERS [TEXT]", "up VK".
inline std::vector<std::string> describe_input(const std::vector<win16::HostEvent>& events) {
    using Kind = win16::HostEvent::Kind;
    std::vector<std::string> seen;
    for (const win16::HostEvent& e : events) {
        switch (e.kind) {
        case Kind::MouseMove:
            seen.push_back("move " + std::to_string(e.x) + "," + std::to_string(e.y));
            break;
        case Kind::ButtonDown: seen.push_back("press " + std::to_string(e.button)); break;
        case Kind::ButtonUp: seen.push_back("release " + std::to_string(e.button)); break;
        case Kind::KeyDown:
            seen.push_back("down " + std::to_string(e.vk) + " " + std::to_string(e.modifiers) +
                           " [" + e.text + "]");
            break;
        case Kind::KeyUp: seen.push_back("up " + std::to_string(e.vk)); break;
        default: break;
        }
    }
    return seen;
}

} // namespace host_events
