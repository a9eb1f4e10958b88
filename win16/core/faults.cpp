/*
 * Decides which named calls are to fail, from a comma-separated list of Name or Name#N items. The
 * list comes from the configuration, at start-up or at the first should_fail, or from set, which
 * replaces it. All of them work on one shared State, where should_fail counts calls by name and
 * compares the count with the rules.
 */
#include "core/faults.h"

#include "core/config.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace win16::faults {
namespace {

struct Rule {
    std::string name;
    long nth = 0; // 0: every call
};

struct State {
    bool loaded = false;
    std::vector<Rule> rules;
    // std::less<> lets should_fail search with a string_view, making a string only for a name not
    // yet counted.
    std::map<std::string, long, std::less<>> calls;
};

State& state() {
    static State s;
    return s;
}

std::string_view trim(std::string_view item) {
    while (!item.empty() && item.front() == ' ')
        item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ')
        item.remove_suffix(1);
    return item;
}

// One item of the list; nothing, with the reason in error, when it is malformed.
std::optional<Rule> parse_rule(std::string_view item, std::string& error) {
    size_t hash = item.find('#');
    Rule rule;
    rule.name = std::string(item.substr(0, hash));
    if (rule.name.empty()) {
        error = "\"" + std::string(item) + "\" names no call";
        return std::nullopt;
    }
    if (hash == std::string_view::npos)
        return rule;
    std::string_view number = item.substr(hash + 1);
    auto [end, failed] = std::from_chars(number.data(), number.data() + number.size(), rule.nth);
    // The number must fill the rest of the item, so "Name#2x" is refused. So is "Name#0", since 0
    // inside a rule already means every call.
    if (failed != std::errc() || end != number.data() + number.size() || rule.nth < 1) {
        error = "\"" + std::string(item) + "\" needs the number of the call after '#', from 1 to " +
                std::to_string(std::numeric_limits<long>::max());
        return std::nullopt;
    }
    return rule;
}

bool parse(std::string_view list, std::vector<Rule>& out, std::string& error) {
    // Rules collect here and move to out only at the end, so a malformed item leaves out as it
    // was. Blank items are skipped: "A, ,B#2" gives two rules.
    std::vector<Rule> rules;
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view item = trim(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (item.empty())
            continue;
        std::optional<Rule> rule = parse_rule(item, error);
        if (!rule)
            return false;
        rules.push_back(std::move(*rule));
    }
    out = std::move(rules);
    return true;
}

bool load_environment(State& s, std::string& message) {
    std::string error;
    // Set before parsing, so a list that does not read is not tried again by should_fail.
    s.loaded = true;
    if (parse(config().fail, s.rules, error))
        return true;
    message = "WIN16_FAIL=\"" + config().fail + "\" is not a list of calls to fail: " + error +
              " (give Name or Name#N, separated by commas)";
    return false;
}

// WIN16_FAIL, read at the first call that may fail where the start-up has
// not read it. A test whose setting does not read must not run as if
// nothing were to fail: it ends here.
void load_environment(State& s) {
    std::string message;
    if (!load_environment(s, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        // _Exit runs no destructors or exit handlers and need not flush streams, so the flush
        // comes first.
        std::fflush(nullptr);
        std::_Exit(2);
    }
}

} // namespace

bool set(std::string_view list, std::string* error) {
    State& s = state();
    std::string why;
    bool parsed = parse(list, s.rules, why);
    // A malformed list leaves no rules at all, not the earlier ones. Counting starts afresh either
    // way, and the environment is no longer consulted.
    if (!parsed)
        s.rules.clear();
    if (!parsed && error)
        *error = why;
    s.calls.clear();
    s.loaded = true;
    return parsed;
}

bool should_fail(std::string_view call) {
    State& s = state();
    if (!s.loaded)
        load_environment(s);
    if (s.rules.empty())
        return false;
    auto it = s.calls.find(call);
    if (it == s.calls.end())
        it = s.calls.emplace(std::string(call), 0).first;
    // Counts run only while there are rules, and include calls that are made to fail. With
    // "Name#2" the first call passes, the second fails and the third passes again.
    long count = ++it->second;
    for (const Rule& rule : s.rules)
        if (rule.name == call && (rule.nth == 0 || rule.nth == count))
            return true;
    return false;
}

// Unlike the load inside should_fail, this hands the message back and leaves the process running.
bool load_setting(std::string& message) {
    return load_environment(state(), message);
}

} // namespace win16::faults
