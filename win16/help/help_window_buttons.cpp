/*
 * Keeps the button row as plain data and answers lookups on it; no control is created here. The
 * constructor leaves every rectangle empty, so lay_out must run before the rectangles and the
 * height mean anything. The two lookups turn a control id or a typed character into a HelpCommand,
 * or into nothing when no button fits.
 */
#include "help/help_window_buttons.h"

#include "text/ansi.h"

#include <algorithm>

namespace win16::help {
namespace {

constexpr int bar_margin = 4;    // around the row of buttons
constexpr int button_gap = 4;    // between two buttons
constexpr int label_padding = 8; // on either side of the widest label
constexpr int min_width = 56;
constexpr int label_leading = 8; // above and below a label, together

// The character after the first lone '&', or 0.
char mnemonic_of(std::string_view label) {
    // Stops one short of the end, so a trailing '&' marks nothing; writing it as an addition keeps
    // an empty label from wrapping below zero.
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&')
            continue;
        if (label[i + 1] != '&')
            return label[i + 1];
        // Steps over the second '&' of a pair, so "A&&&B" gives 'B'.
        ++i;
    }
    return 0;
}

} // namespace

std::string label_text(std::string_view label) {
    std::string out;
    for (size_t i = 0; i < label.size(); ++i) {
        // Whatever follows an '&' is copied unexamined: "C&lose" gives "Close" and "a&&b" gives
        // "a&b".
        if (label[i] == '&' && ++i == label.size())
            break;
        out += label[i];
    }
    return out;
}

ButtonBar::ButtonBar()
    : buttons_{{HelpCommand::contents, 101, "&Contents", {}},
               {HelpCommand::back, 102, "&Back", {}},
               {HelpCommand::close, 103, "C&lose", {}}} {}

void ButtonBar::lay_out(const std::function<int(std::string_view)>& measure, int text_height) {
    // A widest label of 50 pixels gives 66; one of 30 would give 46, so 56 stands.
    int width = min_width;
    for (const BarButton& b : buttons_)
        width = std::max(width, measure(label_text(b.label)) + 2 * label_padding);
    int button_height = text_height + label_leading;
    int x = bar_margin;
    for (BarButton& b : buttons_) {
        b.rect = {x, bar_margin, x + width, bar_margin + button_height};
        x += width + button_gap;
    }
    // A text height of 16 makes buttons 24 high and the bar 4 + 24 + 4 + 1 = 33.
    height_ = bar_margin + button_height + bar_margin + 1;
}

std::optional<HelpCommand> ButtonBar::command_for_id(WORD id) const {
    for (const BarButton& b : buttons_)
        if (b.id == id)
            return b.command;
    return std::nullopt;
}

std::optional<HelpCommand> ButtonBar::command_for_key(char c) const {
    for (const BarButton& b : buttons_) {
        char m = mnemonic_of(b.label);
        // Without the test of m, a c of 0 would match a label that has no mnemonic.
        if (b.enabled && m &&
            text::to_upper(static_cast<unsigned char>(m)) ==
                text::to_upper(static_cast<unsigned char>(c)))
            return b.command;
    }
    return std::nullopt;
}

void ButtonBar::enable(HelpCommand command, bool enabled) {
    for (BarButton& b : buttons_)
        if (b.command == command)
            b.enabled = enabled;
}

const BarButton& ButtonBar::button(HelpCommand command) const {
    // The result needs no end check: the constructor adds a button for every HelpCommand and none
    // is ever removed.
    return *std::find_if(buttons_.begin(), buttons_.end(),
                         [command](const BarButton& b) { return b.command == command; });
}

} // namespace win16::help
