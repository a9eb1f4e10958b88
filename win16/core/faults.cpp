#include "core/faults.h"

#include "core/config.h"

#include <map>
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
    std::map<std::string, long, std::less<>> calls;
};

State& state() {
    static State s;
    return s;
}

void parse(std::string_view list, std::vector<Rule>& out) {
    out.clear();
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        if (item.empty())
            continue;
        Rule rule;
        size_t hash = item.find('#');
        rule.name = std::string(item.substr(0, hash));
        if (hash != std::string_view::npos)
            rule.nth = std::stol(std::string(item.substr(hash + 1)));
        out.push_back(rule);
    }
}

} // namespace

void set(std::string_view list) {
    State& s = state();
    parse(list, s.rules);
    s.calls.clear();
    s.loaded = true;
}

bool should_fail(std::string_view call) {
    State& s = state();
    if (!s.loaded) {
        parse(config().fail, s.rules);
        s.loaded = true;
    }
    if (s.rules.empty())
        return false;
    auto it = s.calls.find(call);
    if (it == s.calls.end())
        it = s.calls.emplace(std::string(call), 0).first;
    long count = ++it->second;
    for (const Rule& rule : s.rules)
        if (rule.name == call && (rule.nth == 0 || rule.nth == count))
            return true;
    return false;
}

} // namespace win16::faults
