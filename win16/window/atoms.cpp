/*
 * Numbers strings by their place in one list that lasts as long as the process. Entries are never
 * removed or moved, so a number once given stays good. Adding searches the list first, which is
 * what makes equal strings share a number.
 */
#include "window/atoms.h"

#include "core/faults.h"
#include "core/trace.h"
#include "text/ansi.h"

#include <string>
#include <vector>

namespace win16::window {
namespace {

constexpr UINT first_atom = 0xC000;
// 0x4000 entries, so the last number is 0xFFFF and still fits 16 bits.
constexpr size_t capacity = 0x10000 - first_atom;

std::vector<std::string>& atoms() {
    static std::vector<std::string> names;
    return names;
}

} // namespace

UINT find_atom(std::string_view name) {
    const auto& names = atoms();
    for (size_t i = 0; i < names.size(); ++i)
        if (text::compare_no_case(names[i], name) == 0)
            return static_cast<UINT>(first_atom + i);
    return 0;
}

UINT add_atom(std::string_view name) {
    if (name.empty())
        return 0;
    if (UINT atom = find_atom(name))
        return atom;
    auto& names = atoms();
    if (names.size() == capacity)
        return 0;
    // The first spelling is the one kept: "Ping" and later "PING" get the same number.
    names.emplace_back(name);
    return static_cast<UINT>(first_atom + names.size() - 1);
}

} // namespace win16::window

UINT WINAPI RegisterWindowMessage(LPCSTR lpsz) {
    win16::trace::Call call("RegisterWindowMessage", lpsz);
    // A pointer that only holds a small number is no text and must not be read as one.
    if (!lpsz || IS_INTRESOURCE(lpsz) || win16::faults::should_fail("RegisterWindowMessage"))
        return call.result(UINT{0});
    return call.result(win16::window::add_atom(lpsz));
}
