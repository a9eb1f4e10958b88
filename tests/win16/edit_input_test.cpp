// The EDIT class driven through the host, as a user drives it: keys with
// Shift and Ctrl, clicks, drags, Shift+click, double clicks, and a disabled
// edit that takes none of them.
#include "edit_fixture.h"

#include <algorithm>

namespace edit_test {
namespace {

using win16::controls::EditView;

// An edit at (20, 20), 200 by 24 with a border, showing "abc def" in the
// dialog font; the script is made from where its gaps lie on the screen.
class EditInputTest : public EditTest {
  protected:
    static constexpr int left = 21; // the client area, inside the border
    static constexpr int top = 21;
    static constexpr int y = top + 11;
    static constexpr const char* text = "abc def";

    EditInputTest() : font(dialog_font()) {}
    ~EditInputTest() override { DeleteObject(font); }

    // The screen x of the gap before character k.
    int gap(size_t k) const {
        return left + EditView::left_margin + text_width(font, std::string_view(text).substr(0, k));
    }
    std::string at(size_t k) const {
        return "move " + std::to_string(gap(k)) + " " + std::to_string(y) + "\n";
    }

    HWND open(const std::string& script, DWORD style = ES_AUTOHSCROLL | WS_BORDER,
              int width = 200) {
        start(script);
        HWND e = edit(1, style, 20, 20, width, 24, text);
        SendMessage(e, WM_SETFONT, font, FALSE);
        notes().clear();
        return e;
    }

    HFONT font;
};

TEST_F(EditInputTest, KeysMoveSelectAndEdit) {
    HWND e = open("type  ghi\n"
                  "key Shift+Left\nkey Shift+Left\n"
                  "wait 10\n"
                  "key Ctrl+Left\nkey Shift+Ctrl+Left\n"
                  "wait 10\n"
                  "key Shift+Delete\nkey Home\nkey Shift+Insert\n"
                  "wait 10\n"
                  "key Shift+End\nkey Ctrl+Insert\nkey BackSpace\nkey Ctrl+v\nkey Up\n"
                  "wait 10\n"
                  "key Ctrl+Right\nkey Delete\n");
    SetFocus(e);
    SendMessage(e, WM_KEYDOWN, VK_END, 0);
    next_group();
    EXPECT_EQ(text_of(e), "abc def ghi");
    EXPECT_EQ(selection_of(e), MAKELONG(9, 11));

    next_group(); // Ctrl+Left from the caret, then a word more selected
    EXPECT_EQ(selection_of(e), MAKELONG(4, 8));

    next_group(); // cut it, paste it at the start
    EXPECT_EQ(text_of(e), "def abc ghi");
    EXPECT_EQ(selection_of(e), MAKELONG(4, 4));

    next_group(); // select to the end, copy, delete it, paste it back, Up as Left
    EXPECT_EQ(text_of(e), "def abc ghi");
    EXPECT_EQ(selection_of(e), MAKELONG(10, 10));

    next_group(); // Ctrl+Right to the end; Delete there takes nothing
    EXPECT_EQ(text_of(e), "def abc ghi");
    EXPECT_EQ(selection_of(e), MAKELONG(11, 11));
}

TEST_F(EditInputTest, MouseClicksDragsAndDoubleClicks) {
    std::string script = at(3) + "click\n";
    script += "wait 10\n" + at(1) + "press\n" + at(5) + "release\n";
    script += "wait 10\nkeydown Shift\n" + at(6) + "click\nkeyup Shift\n";
    script += "wait 700\n" + at(5) + "click\nclick\n"; // past the double-click time, then one
    HWND e = open(script);
    next_group();
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(take_codes(), (std::vector<WORD>{EN_SETFOCUS}));
    EXPECT_EQ(selection_of(e), MAKELONG(3, 3));

    next_group();
    EXPECT_EQ(selection_of(e), MAKELONG(1, 5));
    EXPECT_EQ(GetCapture(), 0); // held only while the button is down

    next_group(); // Shift+click moves the end, the anchor stays
    EXPECT_EQ(selection_of(e), MAKELONG(1, 6));

    next_group(); // a double click takes the word
    EXPECT_EQ(selection_of(e), MAKELONG(4, 7));
    EXPECT_EQ(take_codes(), (std::vector<WORD>{}));
}

TEST_F(EditInputTest, DraggingPastTheFieldScrollsIt) {
    // A field of 40 pixels: the text runs on past it.
    HWND e = open(at(0) + "press\nmove 120 " + std::to_string(y) + "\nrelease\n",
                  ES_AUTOHSCROLL | WS_BORDER, 40);
    const std::string long_text = "abcdefghijklmnopqrstuvwxyz";
    SetWindowText(e, long_text.c_str());
    notes().clear();
    next_group();
    size_t visible = 0;
    int field = 38 - EditView::left_margin - EditView::right_margin;
    while (text_width(font, std::string_view(long_text).substr(0, visible + 1)) <= field)
        ++visible;
    EXPECT_EQ(LOWORD(selection_of(e)), 0);
    EXPECT_GT(HIWORD(selection_of(e)), visible);
    std::vector<WORD> codes = take_codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), EN_HSCROLL), codes.end());
}

TEST_F(EditInputTest, DisabledEditTakesNoInput) {
    HWND e = open(at(1) + "click\ntype 99\nkey BackSpace\n");
    EnableWindow(e, FALSE);
    next_group();
    EXPECT_NE(GetFocus(), e);
    EXPECT_EQ(text_of(e), text);
    // Not even when the characters are sent to it.
    SendMessage(e, WM_CHAR, '9', 0);
    SendMessage(e, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(text_of(e), text);
    EXPECT_EQ(take_codes(), (std::vector<WORD>{}));
    // The program still sets its text.
    SetWindowText(e, "15");
    EXPECT_EQ(text_of(e), "15");
}

} // namespace
} // namespace edit_test
