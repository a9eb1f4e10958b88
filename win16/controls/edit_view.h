// Where a single-line edit's text lies in its client area, and which part of
// it shows. The view scrolls by whole characters: first() is the character
// at the left edge of the field. Positions are as in EditText, over the text
// as it shows (a password field's stars).
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace win16::controls {

class EditView {
  public:
    // The width of a text in pixels, in the field's font.
    using Measure = std::function<int(std::string_view)>;

    // The text starts this far in from the client area's left edge, as
    // far inside the border as a drop-down list's field puts its text; the
    // field keeps a column on the right free for the caret after the text.
    static constexpr int left_margin = 3;
    static constexpr int right_margin = 1;

    EditView(Measure measure, int line_height);

    void set_font(Measure measure, int line_height);
    void set_client(int width, int height);

    int line_height() const { return line_height_; }
    // The top of the line: centred, or at the top when the field is lower.
    int text_top() const;
    int field_width() const;
    size_t first() const { return first_; }
    int width_of(std::string_view text) const { return measure_(text); }

    // The client x at which the character at pos starts; left of the field
    // for one scrolled out of it.
    int x_of(std::string_view shown, size_t pos) const;
    // The position whose x lies nearest to a client x.
    size_t position_at(std::string_view shown, int x) const;
    // True when all of shown fits in the field.
    bool fits(std::string_view shown) const;

    // Scrolls so that the caret at pos shows: a quarter of the field before
    // it when it went off the left, three quarters into the field when it
    // went off the right; back to the start when all the text fits. False
    // when the view did not move.
    bool reveal(std::string_view shown, size_t pos);
    void scroll_home() { first_ = 0; }

  private:
    // The smallest i <= pos such that shown[i, pos) is at most width wide.
    size_t start_within(std::string_view shown, size_t pos, int width) const;

    Measure measure_;
    int line_height_;
    int width_ = 0;
    int height_ = 0;
    size_t first_ = 0;
};

} // namespace win16::controls
