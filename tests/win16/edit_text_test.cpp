// The single-line edit's text model and view, without windows: selections,
// the limit, word steps, and where the text lies and scrolls.
#include "controls/edit_text.h"
#include "controls/edit_view.h"

#include <gtest/gtest.h>

#include <string>

using win16::controls::EditText;
using win16::controls::EditView;

namespace {

TEST(EditText, ReplacesErasesAndKeepsTheSelectionInTheText) {
    EditText t;
    ASSERT_TRUE(t.assign("hello world"));
    EXPECT_EQ(t.caret(), 0u);

    t.select(6, 99); // clamped to the end
    EXPECT_EQ(t.selection(), "world");
    t.replace_selection("there");
    EXPECT_EQ(t.text(), "hello there");
    EXPECT_EQ(t.caret(), 11u);
    EXPECT_FALSE(t.has_selection());

    // A selection made right to left keeps its anchor on the right.
    t.select(5, 0);
    EXPECT_EQ(t.selection_start(), 0u);
    EXPECT_EQ(t.selection_end(), 5u);
    t.move_caret(2, true);
    EXPECT_EQ(t.selection(), "llo");
    t.move_caret(2, false);
    EXPECT_FALSE(t.has_selection());

    EXPECT_TRUE(t.erase_backward());
    EXPECT_EQ(t.text(), "hllo there");
    EXPECT_TRUE(t.erase_forward());
    EXPECT_EQ(t.text(), "hlo there");
    t.select(0, 4);
    EXPECT_TRUE(t.erase_forward()); // the selection, not one character
    EXPECT_EQ(t.text(), "there");
    t.move_caret(0, false);
    EXPECT_FALSE(t.erase_backward());
    t.move_caret(5, false);
    EXPECT_FALSE(t.erase_forward());
}

TEST(EditText, RoomCountsTheSelectionThatTypingReplaces) {
    EditText t;
    EXPECT_EQ(t.limit(), 30000u);
    t.set_limit(5);
    ASSERT_TRUE(t.assign("abcdefg")); // assign is not held to the limit
    EXPECT_EQ(t.room(), 0u);
    t.select(0, 4);
    EXPECT_EQ(t.room(), 2u);
    t.select(0, 7);
    EXPECT_EQ(t.room(), 5u);

    t.set_limit(0);
    EXPECT_EQ(t.limit(), EditText::capacity);
    t.set_limit(65535);
    EXPECT_EQ(t.limit(), EditText::capacity);

    EXPECT_TRUE(t.assign(std::string(EditText::capacity, 'a')));
    EXPECT_FALSE(t.assign(std::string(EditText::capacity + 1, 'a')));
    EXPECT_EQ(t.size(), EditText::capacity);
}

TEST(EditText, WordStepsAndCase) {
    struct Step {
        size_t from;
        size_t left;
        size_t right;
    };
    const std::string text = "one  two three";
    const Step steps[] = {{0, 0, 5}, {2, 0, 5}, {5, 0, 9}, {7, 5, 9}, {9, 5, 14}, {14, 9, 14}};
    for (const Step& s : steps) {
        EXPECT_EQ(EditText::word_left(text, s.from), s.left) << s.from;
        EXPECT_EQ(EditText::word_right(text, s.from), s.right) << s.from;
    }
    EXPECT_EQ(EditText::word_at(text, 6), (std::pair<size_t, size_t>{5, 8}));
    EXPECT_EQ(EditText::word_at(text, 14), (std::pair<size_t, size_t>{9, 14}));
    // A password field shows no blanks: its one word is all of it.
    EXPECT_EQ(EditText::word_left("*********", 6), 0u);

    EXPECT_EQ(EditText::convert("Abc\xe9\xf7z", EditText::Case::Upper), "ABC\xc9\xf7Z");
    EXPECT_EQ(EditText::convert("aBC\xc9\xd7Z", EditText::Case::Lower), "abc\xe9\xd7z");
    EXPECT_EQ(EditText::convert("aB", EditText::Case::Keep), "aB");
}

// Every character 4 pixels wide: a field of 40 pixels, so 10 characters
// fill it (the margins are outside).
EditView field_of_ten() {
    EditView v([](std::string_view s) { return static_cast<int>(s.size()) * 4; }, 10);
    v.set_client(40 + EditView::left_margin + EditView::right_margin, 16);
    return v;
}

TEST(EditView, MapsPositionsToPixelsAndBack) {
    EditView v = field_of_ten();
    EXPECT_EQ(v.field_width(), 40);
    EXPECT_EQ(v.text_top(), 3);
    const std::string text = "abcdef";
    EXPECT_EQ(v.x_of(text, 0), EditView::left_margin);
    EXPECT_EQ(v.x_of(text, 3), EditView::left_margin + 12);
    EXPECT_EQ(v.x_of(text, 99), EditView::left_margin + 24);
    // A click takes the nearer gap between characters.
    EXPECT_EQ(v.position_at(text, EditView::left_margin + 13), 3u);
    EXPECT_EQ(v.position_at(text, EditView::left_margin + 15), 4u);
    EXPECT_EQ(v.position_at(text, -50), 0u);
    EXPECT_EQ(v.position_at(text, 500), 6u);
    EXPECT_TRUE(v.fits(std::string(10, 'a')));
    EXPECT_FALSE(v.fits(std::string(11, 'a')));
}

TEST(EditView, ScrollsToKeepTheCaretInTheField) {
    EditView v = field_of_ten();
    const std::string text(30, 'a');
    EXPECT_FALSE(v.reveal(text, 10)); // at the right edge, still in view
    // Off the right: three quarters into the field (30 px, 7 characters).
    EXPECT_TRUE(v.reveal(text, 11));
    EXPECT_EQ(v.first(), 4u);
    EXPECT_EQ(v.x_of(text, 11), EditView::left_margin + 28);
    EXPECT_EQ(v.x_of(text, 2), EditView::left_margin - 8);
    // A click left of the field reaches the hidden text.
    EXPECT_EQ(v.position_at(text, EditView::left_margin - 8), 2u);
    EXPECT_FALSE(v.reveal(text, 4));
    // Off the left: a quarter of the field (2 characters) before the caret.
    EXPECT_TRUE(v.reveal(text, 3));
    EXPECT_EQ(v.first(), 1u);
    EXPECT_TRUE(v.reveal(text, 0));
    EXPECT_EQ(v.first(), 0u);
    // The end: the caret three quarters in.
    EXPECT_TRUE(v.reveal(text, 30));
    EXPECT_EQ(v.first(), 23u);
    // A text that fits shows from its start, wherever the caret is.
    EXPECT_TRUE(v.reveal("short", 5));
    EXPECT_EQ(v.first(), 0u);
}

} // namespace
