// The text of a single-line edit and its selection, apart from windows and
// pixels. Positions are offsets into the Windows ANSI text, 0 to size().
//
// The selection runs from the anchor to the caret, which is its moving end;
// an empty selection is just the caret.
//
// The text may be a password: every byte of storage it has held is zeroed
// when let go, and the edit's own storage when the edit goes.
#pragma once

#include "core/wipe.h"
#include "text/text_limit.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace win16::controls {

class EditText {
  public:
    // The most an edit holds, whatever its limit: the longest text of the
    // layer (text/text_limit.h), so that every position stays a positive
    // 16-bit INT (EM_GETSEL packs two into a LONG).
    static constexpr size_t capacity = text::max_text_length;
    // The limit of a new edit: that of Windows 3.1's single-line edits.
    static constexpr size_t default_limit = 30000;

    enum class Case { Keep, Upper, Lower };

    EditText();
    ~EditText() { wipe(text_); }
    EditText(const EditText&) = delete;
    EditText& operator=(const EditText&) = delete;

    const WipedString& text() const { return text_; }
    size_t size() const { return text_.size(); }
    size_t caret() const { return caret_; }
    size_t anchor() const { return anchor_; }
    size_t selection_start() const { return anchor_ < caret_ ? anchor_ : caret_; }
    size_t selection_end() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool has_selection() const { return anchor_ != caret_; }
    std::string_view selection() const;

    size_t limit() const { return limit_; }
    // 0, or anything above capacity, is the capacity.
    void set_limit(size_t chars);
    // How many characters typing may put in place of the selection.
    size_t room() const;

    // Replaces the whole text, whatever the limit; the caret goes to the
    // start. False, changing nothing, for a text beyond the capacity.
    bool assign(std::string_view text);
    // Clamped to the text.
    void select(size_t anchor, size_t caret);
    // extend keeps the anchor where it is; otherwise the selection collapses.
    void move_caret(size_t pos, bool extend);
    // The caret ends after the new text. The caller keeps to room().
    void replace_selection(std::string_view text);
    // Backspace and Delete: the selection, else the character before or
    // after the caret. False when there was nothing to take.
    bool erase_backward();
    bool erase_forward();

    // Word steps as Ctrl+Left and Ctrl+Right take them, over the text as it
    // shows (a password field shows no blanks, so its words are all of it).
    static size_t word_left(std::string_view text, size_t pos);
    static size_t word_right(std::string_view text, size_t pos);
    // The word that the character at pos belongs to (the last one at the end).
    static std::pair<size_t, size_t> word_at(std::string_view text, size_t pos);
    static WipedString convert(std::string_view text, Case c);

  private:
    WipedString text_;
    size_t anchor_ = 0;
    size_t caret_ = 0;
    size_t limit_ = default_limit;
};

} // namespace win16::controls
