/*
 * Holds the text with two offsets into it, anchor and caret, either of which may be the lower one.
 * Typing and erasing both end in replace_selection, which leaves the two equal; erasing with
 * nothing selected first stretches the selection over one character. The word functions are static
 * and work on the text passed in, because what shows can differ from what is stored.
 */
#include "controls/edit_text.h"

#include "text/ansi.h"

#include <algorithm>

namespace win16::controls {
namespace {

// The inverse of text::to_upper: A-Z and the Latin-1 capitals 0xC0-0xDE
// except 0xD7 (the multiplication sign).
unsigned char to_lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    return c;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Room that a password outgrows only by being long: text kept in the string
// object itself would stay behind there when it moves out.
constexpr size_t initial_room = 32;

} // namespace

EditText::EditText() {
    text_.reserve(initial_room);
}

std::string_view EditText::selection() const {
    return std::string_view(text_).substr(selection_start(), selection_end() - selection_start());
}

void EditText::set_limit(size_t chars) {
    limit_ = chars == 0 || chars > capacity ? capacity : chars;
}

// Counts what stays once the selection is replaced: with a limit of 10, 8 characters and 3 of them
// selected, 5 stay and 5 may come in. assign ignores the limit, so the kept text can exceed it;
// the comparison then gives 0 where the unsigned subtraction would wrap.
size_t EditText::room() const {
    size_t kept = text_.size() - (selection_end() - selection_start());
    return kept < limit_ ? limit_ - kept : 0;
}

bool EditText::assign(std::string_view text) {
    if (text.size() > capacity)
        return false;
    text_ = text;
    anchor_ = caret_ = 0;
    return true;
}

void EditText::select(size_t anchor, size_t caret) {
    anchor_ = std::min(anchor, text_.size());
    caret_ = std::min(caret, text_.size());
}

void EditText::move_caret(size_t pos, bool extend) {
    caret_ = std::min(pos, text_.size());
    if (!extend)
        anchor_ = caret_;
}

void EditText::replace_selection(std::string_view text) {
    size_t start = selection_start();
    text_.replace(start, selection_end() - start, text);
    anchor_ = caret_ = start + text.size();
}

// With the caret at 2 in "abc" the anchor goes to 1, so "b" is replaced by nothing and both
// offsets end at 1.
bool EditText::erase_backward() {
    if (!has_selection()) {
        if (caret_ == 0)
            return false;
        anchor_ = caret_ - 1;
    }
    replace_selection({});
    return true;
}

bool EditText::erase_forward() {
    if (!has_selection()) {
        if (caret_ == text_.size())
            return false;
        anchor_ = caret_ + 1;
    }
    replace_selection({});
    return true;
}

size_t EditText::word_left(std::string_view text, size_t pos) {
    pos = std::min(pos, text.size());
    while (pos > 0 && is_blank(text[pos - 1]))
        --pos;
    while (pos > 0 && !is_blank(text[pos - 1]))
        --pos;
    return pos;
}

size_t EditText::word_right(std::string_view text, size_t pos) {
    pos = std::min(pos, text.size());
    while (pos < text.size() && !is_blank(text[pos]))
        ++pos;
    while (pos < text.size() && is_blank(text[pos]))
        ++pos;
    return pos;
}

// Starting one past pos keeps word_left inside the word when pos is its first character: in "ab
// cd", pos 3 gives 3 to 5, where starting at 3 itself would step back to 0. A blank belongs to the
// word before it, so pos 2 gives 0 to 2.
std::pair<size_t, size_t> EditText::word_at(std::string_view text, size_t pos) {
    size_t start = word_left(text, std::min(pos + 1, text.size()));
    size_t end = start;
    while (end < text.size() && !is_blank(text[end]))
        ++end;
    return {start, end};
}

WipedString EditText::convert(std::string_view text, Case c) {
    WipedString out(text);
    if (c == Case::Keep)
        return out;
    for (char& ch : out) {
        auto u = static_cast<unsigned char>(ch);
        ch = static_cast<char>(c == Case::Upper ? text::to_upper(u) : to_lower(u));
    }
    return out;
}

} // namespace win16::controls
