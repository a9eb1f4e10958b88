/*
 * Reads a line by its second character once outer blanks are trimmed, then takes the window that
 * may follow. A bad switch gives a default SaverCommand, of kind Program, while a bad handle keeps
 * the kind and leaves the window 0. The run-line test works apart from this, on the untrimmed
 * line: "/S" matches, "/s " does not.
 */
#include "win32/startup/command_line.h"

#include <array>

namespace win32 {
namespace {

bool is_blank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

wchar_t lower(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

std::wstring_view trim(std::wstring_view s) {
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A decimal window handle; 0 for anything else, a handle of more than 64
// bits included.
uint64_t parse_window(std::wstring_view s) {
    if (s.empty() || s.size() > 20)
        return 0;
    uint64_t value = 0;
    for (wchar_t c : s) {
        if (c < L'0' || c > L'9')
            return 0;
        uint64_t digit = static_cast<uint64_t>(c - L'0');
        // Tested before multiplying, so value never wraps: after 1844674407370955161 a digit 5
        // still fits (UINT64_MAX), a 6 returns 0.
        if (value > (UINT64_MAX - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

SaverCommand parse_saver_command(std::wstring_view line) {
    std::wstring_view s = trim(line);
    if (s.size() < 2 || (s[0] != L'/' && s[0] != L'-'))
        return {};
    SaverCommand command;
    switch (lower(s[1])) {
    case L'p': command.kind = SaverCommand::Kind::Preview; break;
    case L'c': command.kind = SaverCommand::Kind::Setup; break;
    case L'a': command.kind = SaverCommand::Kind::ChangePassword; break;
    default: return {};
    }
    std::wstring_view rest = s.substr(2);
    if (rest.empty())
        return command;
    if (rest.front() != L':' && !is_blank(rest.front()))
        return {}; // "/cat" is no setup line
    // Only one separator is dropped and trim takes further blanks, so "/p: 12" gives 12, but "/p
    // :12" leaves ":12" and gives 0.
    command.window = parse_window(trim(rest.substr(1)));
    return command;
}

bool is_run_line(std::wstring_view line) {
    static constexpr std::array<std::wstring_view, 3> run_lines = {L"/s", L"-s", L"s"};
    for (std::wstring_view run : run_lines) {
        // Equal lengths keep line[i] in range below.
        if (line.size() != run.size())
            continue;
        bool equal = true;
        for (size_t i = 0; i < run.size(); ++i)
            equal = equal && lower(line[i]) == run[i];
        if (equal)
            return true;
    }
    return false;
}

} // namespace win32
