/*
 * Keeps one string in a function-local static, made on first use, which setting, reading and
 * clearing all share.
 */
#include "controls/edit_clipboard.h"

namespace win16::controls::edit_clipboard {
namespace {

std::string& contents() {
    static std::string text;
    return text;
}

} // namespace

void set_text(std::string_view text) {
    contents() = text;
}

const std::string& text() {
    return contents();
}

void clear() {
    contents().clear();
}

} // namespace win16::controls::edit_clipboard
