/*
 * Works out which window a saver draws in, first from the command line and then from a daemon's
 * value. Both routes check ids with the same strict parser, and both report failure as an empty
 * result with the reason in error. The target that take_host_target returns is what daemon_target
 * expects as asked.
 */
#include "host/host_target.h"

#include <charconv>

namespace win16 {
namespace {

// A window id as X tools write it: decimal, or hexadecimal after 0x.
std::optional<unsigned long> parse_window_id(std::string_view text) {
    int base = 10;
    // A bare "0x" keeps base 10, so parsing stops at the x and the text is refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned long id = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), id, base);
    // The whole text must be consumed, so "12ab" fails; so do empty text, overflow and zero.
    if (failure != std::errc() || end != text.data() + text.size() || id == 0 ||
        id > 0x1FFFFFFFul) // X ids have 29 bits
        return std::nullopt;
    return id;
}

bool is_flag(std::string_view arg, std::string_view name) {
    if (arg.substr(0, 2) == "--")
        arg.remove_prefix(2);
    else if (arg.substr(0, 1) == "-")
        arg.remove_prefix(1);
    else
        return false;
    return arg == name;
}

} // namespace

std::optional<HostTarget> take_host_target(std::vector<std::string>& args, std::string& error) {
    HostTarget target;
    std::vector<std::string> rest;
    bool taken = false;
    for (size_t i = 0; i < args.size(); ++i) {
        bool root = is_flag(args[i], "root");
        bool window = is_flag(args[i], "window-id");
        if (!root && !window) {
            rest.push_back(args[i]);
            continue;
        }
        if (taken) {
            error = "give one window to draw in: --root or --window-id ID, once";
            return std::nullopt;
        }
        taken = true;
        if (root) {
            target.kind = HostTarget::Kind::Root;
            continue;
        }
        // The id's argument is consumed here, so it never reaches rest; a flag in last place
        // leaves id empty.
        std::optional<unsigned long> id;
        if (i + 1 < args.size())
            id = parse_window_id(args[++i]);
        if (!id) {
            error = "--window-id takes the id of an X window, such as 0x2a00007";
            return std::nullopt;
        }
        target.kind = HostTarget::Kind::Window;
        target.window = *id;
    }
    // {"--root"} becomes {"/s"}, while {"--root", "/c"} becomes {"/c"}.
    if (taken && rest.empty())
        rest.push_back("/s");
    // Replaced only on success: the error returns above leave the caller's args untouched.
    args = std::move(rest);
    return target;
}

std::optional<HostTarget> daemon_target(HostTarget asked, const char* value, std::string& error) {
    // An explicit window id wins before value is parsed, so even a malformed value is then no
    // error.
    if (!value || asked.kind == HostTarget::Kind::Window)
        return asked;
    std::optional<unsigned long> id = parse_window_id(value);
    if (!id) {
        error = std::string("XSCREENSAVER_WINDOW=\"") + value + "\" is not the id of an X window";
        return std::nullopt;
    }
    return HostTarget{HostTarget::Kind::Window, *id};
}

} // namespace win16
