// The EDIT class through its messages: text, selection, limit, keys sent
// as messages, the notifications to the parent, focus, and password fields.
#include "edit_fixture.h"

#include <algorithm>

namespace edit_test {
namespace {

// ES_AUTOHSCROLL lets the text grow past the field's width, so in tests using this style a refused
// character means the character limit was reached, not the right edge.
// NarrowFieldWithoutAutoScrollRefusesWhatDoesNotFit leaves the style out to see the other case.
constexpr DWORD plain = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER;

// The rows share one edit and run in order, so each starts from the text, caret and modified flag
// that the row before it left. Adding or moving a row changes what the later ones must expect.
TEST_F(EditTest, MessagesAnswerAndNotifyAsWindows31) {
    start();
    HWND e = edit(1006, plain, 10, 10, 150, 20);
    // The answer is compared for equality, so a further flag such as DLGC_WANTTAB would fail the
    // row as surely as a missing one.
    const LRESULT dlgc = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // WM_GETTEXT counts the terminator in its buffer but not in its result: 3 bytes give "he" and
    // 2. Selection 1 to 3 of "hello" is "el", so typing J makes "hJlo" with the caret at 2. A
    // selection set backwards as 3, 1 reads back as 1, 3. The first Backspace then deletes it,
    // leaving "ho" with the caret at 1; the second takes the h; the third stands at 0, changes
    // nothing and sends nothing.
    run_table(e, {
                     {WM_SETTEXT, 0, 0, "hello", TRUE, {U, C}, "hello"},
                     {WM_GETTEXTLENGTH, 0, 0, nullptr, 5, {}, "hello"},
                     {WM_GETTEXT, 3, 0, nullptr, 2, {}, "he"},
                     {WM_GETTEXT, 64, 0, nullptr, 5, {}, "hello"},
                     {WM_GETTEXT, 1, 0, nullptr, 0, {}, ""},
                     {WM_GETTEXT, 0, 0, nullptr, 0, {}, "#"}, // the buffer untouched
                     {EM_GETSEL, 0, 0, nullptr, MAKELONG(0, 0), {}, "hello"},
                     {EM_SETSEL, 0, MAKELPARAM(1, 3), nullptr, TRUE, {}, "hello"},
                     {EM_GETSEL, 0, 0, nullptr, MAKELONG(1, 3), {}, "hello"},
                     // A character replaces the selection.
                     {WM_CHAR, 'J', 0, nullptr, 0, {U, C}, "hJlo"},
                     {EM_GETSEL, 0, 0, nullptr, MAKELONG(2, 2), {}, "hJlo"},
                     {EM_GETMODIFY, 0, 0, nullptr, TRUE, {}, "hJlo"},
                     {EM_SETSEL, 0, MAKELPARAM(0, -1), nullptr, TRUE, {}, "hJlo"},
                     {EM_GETSEL, 0, 0, nullptr, MAKELONG(0, 4), {}, "hJlo"},
                     // A start of -1 drops the selection, leaving the caret.
                     {EM_SETSEL, 0, MAKELPARAM(-1, 0), nullptr, TRUE, {}, "hJlo"},
                     {EM_GETSEL, 0, 0, nullptr, MAKELONG(4, 4), {}, "hJlo"},
                     {EM_SETSEL, 0, MAKELPARAM(3, 1), nullptr, TRUE, {}, "hJlo"},
                     {EM_GETSEL, 0, 0, nullptr, MAKELONG(1, 3), {}, "hJlo"},
                     {WM_CHAR, VK_BACK, 0, nullptr, 0, {U, C}, "ho"},
                     {WM_CHAR, VK_BACK, 0, nullptr, 0, {U, C}, "o"},
                     {WM_CHAR, VK_BACK, 0, nullptr, 0, {}, "o"},
                     {WM_KEYDOWN, VK_END, 0, nullptr, 0, {}, "o"},
                     {EM_GETSEL, 0, 0, nullptr, MAKELONG(1, 1), {}, "o"},
                     {WM_KEYDOWN, VK_DELETE, 0, nullptr, 0, {}, "o"},
                     {WM_KEYDOWN, VK_HOME, 0, nullptr, 0, {}, "o"},
                     {WM_KEYDOWN, VK_DELETE, 0, nullptr, 0, {U, C}, ""},
                     {EM_REPLACESEL, 0, 0, "abc def", 0, {U, C}, "abc def"},
                     {EM_GETSEL, 0, 0, nullptr, MAKELONG(7, 7), {}, "abc def"},
                     {WM_KEYDOWN, VK_LEFT, 0, nullptr, 0, {}, "abc def"},
                     {EM_GETSEL, 0, 0, nullptr, MAKELONG(6, 6), {}, "abc def"},
                     {WM_KEYDOWN, VK_RIGHT, 0, nullptr, 0, {}, "abc def"},
                     {WM_KEYDOWN, VK_RIGHT, 0, nullptr, 0, {}, "abc def"},
                     {EM_GETSEL, 0, 0, nullptr, MAKELONG(7, 7), {}, "abc def"},
                     // Tab and Enter belong to the dialog; ANSI letters go in.
                     {WM_CHAR, '\t', 0, nullptr, 0, {}, "abc def"},
                     {WM_CHAR, '\r', 0, nullptr, 0, {}, "abc def"},
                     {WM_CHAR, 0xE9, 0, nullptr, 0, {U, C}, "abc def\xe9"},
                     {EM_SETMODIFY, FALSE, 0, nullptr, 0, {}, "abc def\xe9"},
                     {EM_GETMODIFY, 0, 0, nullptr, FALSE, {}, "abc def\xe9"},
                     {EM_SETMODIFY, TRUE, 0, nullptr, 0, {}, "abc def\xe9"},
                     // WM_SETTEXT clears the modified flag.
                     {WM_SETTEXT, 0, 0, "x", TRUE, {U, C}, "x"},
                     {EM_GETMODIFY, 0, 0, nullptr, FALSE, {}, "x"},
                     {EM_GETLINECOUNT, 0, 0, nullptr, 1, {}, "x"},
                     {EM_LINELENGTH, 0, 0, nullptr, 1, {}, "x"},
                     {WM_GETDLGCODE, 0, 0, nullptr, dlgc, {}, "x"},
                     {WM_SETTEXT, 0, 0, nullptr, TRUE, {U, C}, ""},
                     // Clearing an empty field still tells the parent.
                     {WM_SETTEXT, 0, 0, "", TRUE, {U, C}, ""},
                 });
}

// The limit binds what the user types and what EM_REPLACESEL inserts, while WM_SETTEXT may go past
// it. Text already over the limit stays and can still be shortened.
TEST_F(EditTest, LimitRefusesTypingButNotSetText) {
    start();
    HWND e = edit(1, plain, 10, 10, 150, 20);
    // The selected characters count as free room. In "xyz" with limit 3, selecting the y leaves
    // two characters, so one of "12" fits: EN_MAXTEXT comes first, then the update and change for
    // "x1z". The caret is then at 2, and with the limit lifted by 0 the whole "12" goes in there,
    // giving "x112z".
    run_table(e, {
                     {EM_LIMITTEXT, 3, 0, nullptr, 0, {}, ""},
                     {WM_SETTEXT, 0, 0, "abcdef", TRUE, {U, C}, "abcdef"},
                     {WM_CHAR, 'x', 0, nullptr, 0, {EN_MAXTEXT}, "abcdef"},
                     {EM_SETSEL, 0, MAKELPARAM(0, -1), nullptr, TRUE, {}, "abcdef"},
                     {WM_CHAR, 'x', 0, nullptr, 0, {U, C}, "x"},
                     {WM_CHAR, 'y', 0, nullptr, 0, {U, C}, "xy"},
                     {WM_CHAR, 'z', 0, nullptr, 0, {U, C}, "xyz"},
                     {WM_CHAR, 'w', 0, nullptr, 0, {EN_MAXTEXT}, "xyz"},
                     {EM_REPLACESEL, 0, 0, "12", 0, {EN_MAXTEXT}, "xyz"},
                     // As much as fits goes in.
                     {EM_SETSEL, 0, MAKELPARAM(1, 2), nullptr, TRUE, {}, "xyz"},
                     {EM_REPLACESEL, 0, 0, "12", 0, {EN_MAXTEXT, U, C}, "x1z"},
                     {EM_LIMITTEXT, 0, 0, nullptr, 0, {}, "x1z"},
                     {EM_REPLACESEL, 0, 0, "12", 0, {U, C}, "x112z"},
                 });
}

TEST_F(EditTest, LargestLimitAndCapacity) {
    start();
    HWND e = edit(1, plain, 10, 10, 150, 20);
    // WM_SETTEXT leaves the caret at the start, so End puts it behind the last character, where
    // typing would append. The notes of both messages are dropped, so the next take_codes() sees
    // just what the test itself sends.
    auto fill = [&](size_t n) {
        std::string text(n, 'a');
        SendMessage(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessage(e, WM_KEYDOWN, VK_END, 0);
        notes().clear();
    };
    // A new edit takes 30000 characters.
    fill(29999);
    // Fills the last free place, 29999 + 1 = 30000; the next character is one too many and brings
    // EN_MAXTEXT alone.
    SendMessage(e, WM_CHAR, 'b', 0);
    SendMessage(e, WM_CHAR, 'c', 0);
    EXPECT_EQ(take_codes(), (std::vector<WORD>{U, C, EN_MAXTEXT}));
    EXPECT_EQ(SendMessage(e, WM_GETTEXTLENGTH, 0, 0), 30000);

    // EM_LIMITTEXT 0: the most an edit holds, 32766.
    SendMessage(e, EM_LIMITTEXT, 0, 0);
    // Again one short of the limit, so that both the last character accepted and the first one
    // refused are tried.
    fill(32765);
    SendMessage(e, WM_CHAR, 'b', 0);
    SendMessage(e, WM_CHAR, 'c', 0);
    EXPECT_EQ(take_codes(), (std::vector<WORD>{U, C, EN_MAXTEXT}));
    EXPECT_EQ(selection_of(e), MAKELONG(32766, 32766));

    // More than that cannot be set: EN_ERRSPACE, and the text stays.
    std::string too_long(32767, 'z');
    // 32767 characters is one over the capacity. Unlike the EM_LIMITTEXT limit, the capacity binds
    // WM_SETTEXT too: it answers FALSE and sends neither EN_UPDATE nor EN_CHANGE.
    EXPECT_EQ(SendMessage(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(too_long.c_str())), FALSE);
    EXPECT_EQ(take_codes(), (std::vector<WORD>{EN_ERRSPACE}));
    EXPECT_EQ(SendMessage(e, WM_GETTEXTLENGTH, 0, 0), 32766);
}

TEST_F(EditTest, CaseAndReadOnlyStyles) {
    start();
    HWND upper = edit(1, plain | ES_UPPERCASE, 10, 10, 150, 20);
    // The case change covers ANSI letters beyond ASCII: 0xE9 goes in as 0xC9, at the start because
    // WM_SETTEXT left the caret there. The expected string is split in two because a hex escape
    // takes every hex digit that follows, and A, B and C would be read as part of it.
    run_table(upper, {
                         {WM_SETTEXT, 0, 0, "abc", TRUE, {U, C}, "ABC"},
                         {WM_CHAR,
                          0xE9,
                          0,
                          nullptr,
                          0,
                          {U, C},
                          "\xc9"
                          "ABC"},
                     });
    // The conversion also applies to text inserted with EM_REPLACESEL, not just to typing and
    // WM_SETTEXT.
    HWND lower = edit(2, plain | ES_LOWERCASE, 10, 40, 150, 20);
    run_table(lower, {{EM_REPLACESEL, 0, 0, "MiX", 0, {U, C}, "mix"}});

    HWND ro = edit(3, plain | ES_READONLY, 10, 70, 150, 20, "fixed");
    // Refused edits are silent: no EN_UPDATE, EN_CHANGE or EN_MAXTEXT. Copying is still allowed,
    // and the last row proves it: "fixed", copied while the edit was read-only, is pasted before
    // "new" once EM_SETREADONLY has lifted the state. The WM_COPY row therefore has to come before
    // WM_SETTEXT replaces the text.
    run_table(ro, {
                      {WM_CHAR, 'x', 0, nullptr, 0, {}, "fixed"},
                      {WM_CHAR, VK_BACK, 0, nullptr, 0, {}, "fixed"},
                      {EM_SETSEL, 0, MAKELPARAM(0, -1), nullptr, TRUE, {}, "fixed"},
                      {WM_KEYDOWN, VK_DELETE, 0, nullptr, 0, {}, "fixed"},
                      {WM_CUT, 0, 0, nullptr, 0, {}, "fixed"},
                      {WM_CLEAR, 0, 0, nullptr, 0, {}, "fixed"},
                      {WM_COPY, 0, 0, nullptr, 0, {}, "fixed"},
                      // The program may still set it.
                      {WM_SETTEXT, 0, 0, "new", TRUE, {U, C}, "new"},
                      {EM_SETREADONLY, FALSE, 0, nullptr, TRUE, {}, "new"},
                      {WM_PASTE, 0, 0, nullptr, 0, {U, C}, "fixednew"},
                  });
    // EM_SETREADONLY must change the window's style bit as well, so that a program reading the
    // style sees the same state as the edit acts on.
    EXPECT_EQ(GetWindowLong(ro, GWL_STYLE) & ES_READONLY, 0);
}

TEST_F(EditTest, ClipboardCutCopyPasteAndClear) {
    start();
    HWND e = edit(1, plain, 10, 10, 150, 20);
    // Later rows show what earlier ones put on the clipboard. Ctrl+X takes "one" and Ctrl+V at the
    // end gives "abone". Ctrl+C then copies the selected a, WM_CLEAR deletes it without touching
    // the clipboard, and the final paste brings it back, turning "bone" into "abone". WM_CLEAR
    // with no selection changes nothing and sends nothing.
    run_table(e, {
                     {WM_SETTEXT, 0, 0, "one\r\ntwo", TRUE, {U, C}, "one\r\ntwo"},
                     {EM_SETSEL, 0, MAKELPARAM(0, -1), nullptr, TRUE, {}, "one\r\ntwo"},
                     {WM_COPY, 0, 0, nullptr, 0, {}, "one\r\ntwo"},
                     {WM_SETTEXT, 0, 0, "ab", TRUE, {U, C}, "ab"},
                     // A single line takes the clipboard up to its line break.
                     {WM_PASTE, 0, 0, nullptr, 0, {U, C}, "oneab"},
                     {EM_SETSEL, 0, MAKELPARAM(0, 3), nullptr, TRUE, {}, "oneab"},
                     {WM_CHAR, 0x18, 0, nullptr, 0, {U, C}, "ab"}, // Ctrl+X
                     {WM_KEYDOWN, VK_END, 0, nullptr, 0, {}, "ab"},
                     {WM_CHAR, 0x16, 0, nullptr, 0, {U, C}, "abone"}, // Ctrl+V
                     {EM_SETSEL, 0, MAKELPARAM(0, 1), nullptr, TRUE, {}, "abone"},
                     {WM_CHAR, 0x03, 0, nullptr, 0, {}, "abone"}, // Ctrl+C
                     {WM_CLEAR, 0, 0, nullptr, 0, {U, C}, "bone"},
                     {WM_CLEAR, 0, 0, nullptr, 0, {}, "bone"},
                     {WM_PASTE, 0, 0, nullptr, 0, {U, C}, "abone"},
                 });
}

TEST_F(EditTest, FocusChangesNotifyBothEdits) {
    start();
    HWND a = edit(104, plain, 10, 10, 150, 20);
    HWND b = edit(105, plain, 10, 40, 150, 20);
    // Takes the notes as pairs of id and code, since take_codes() would lose which edit sent them,
    // and empties the log so that each check sees one focus change.
    auto seen = [] {
        std::vector<std::pair<WORD, WORD>> out;
        for (const Note& n : notes())
            out.push_back({n.id, n.code});
        notes().clear();
        return out;
    };
    using Seen = std::vector<std::pair<WORD, WORD>>;
    SetFocus(a);
    EXPECT_EQ(seen(), (Seen{{104, EN_SETFOCUS}}));
    SetFocus(b);
    // The order matters: the edit losing the focus reports before the one gaining it.
    EXPECT_EQ(seen(), (Seen{{104, EN_KILLFOCUS}, {105, EN_SETFOCUS}}));
    // Disabling the focused edit takes the focus away from it.
    EnableWindow(b, FALSE);
    EXPECT_EQ(seen(), (Seen{{105, EN_KILLFOCUS}}));
    EXPECT_NE(GetFocus(), b);
    SetFocus(a);
    // One note and no more: b already lost the focus when it was disabled, so it must not report
    // EN_KILLFOCUS again. The ASSERT also stops the test before notes()[0] is read from an empty
    // log.
    ASSERT_EQ(notes().size(), 1u);
    EXPECT_EQ(notes()[0].edit, a);
}

TEST_F(EditTest, UpdateComesWithTheNewTextBeforeChange) {
    start();
    HWND e = edit(1, plain, 10, 10, 150, 20, "ab");
    // start() cleared the log before the edit existed, so an empty log here means that creating it
    // with "ab" sent no notification.
    EXPECT_EQ(notes().size(), 0u); // creation tells nothing
    SendMessage(e, WM_KEYDOWN, VK_END, 0);
    SendMessage(e, WM_CHAR, 'c', 0);
    ASSERT_EQ(notes().size(), 2u);
    EXPECT_EQ(notes()[0].code, EN_UPDATE);
    // ParentProc fetched this text while it was handling EN_UPDATE, so the edit must already hold
    // the new text when it sends that code.
    EXPECT_EQ(notes()[0].text, "abc");
    EXPECT_EQ(notes()[1].code, EN_CHANGE);
    EXPECT_EQ(notes()[0].id, 1);
}

// What the change-password dialog does: its notification handler sets the
// text again, or the parent destroys the edit while it notifies.
TEST_F(EditTest, ParentMayChangeOrDestroyTheEditFromANotification) {
    start();
    HWND e = edit(105, plain, 10, 10, 150, 20);
    // The nested SetWindowText sends its own pair of codes, hence U, C, U, C below; its text is
    // "", so the handler does not match again and the recursion ends. n refers into the log, which
    // the nested notifications append to, so it must be read before the text is set.
    on_note() = [&](const Note& n) {
        if (n.code == EN_CHANGE && n.text == "bad")
            SetWindowText(e, "");
    };
    SendMessage(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("bad"));
    EXPECT_EQ(text_of(e), "");
    EXPECT_EQ(take_codes(), (std::vector<WORD>{U, C, U, C}));

    // The window goes away inside the first notification of the keystroke. The edit has to notice
    // this when SendMessage returns and stop, so EN_CHANGE must not follow.
    on_note() = [&](const Note& n) {
        if (n.code == EN_UPDATE)
            DestroyWindow(n.edit);
    };
    SendMessage(e, WM_CHAR, 'x', 0);
    EXPECT_FALSE(IsWindow(e));
    EXPECT_EQ(take_codes(), (std::vector<WORD>{U}));
}

TEST_F(EditTest, NarrowFieldWithoutAutoScrollRefusesWhatDoesNotFit) {
    start();
    HFONT font = dialog_font();
    // There is no ES_AUTOHSCROLL here, so the width of the field limits the text.
    HWND e = edit(1, WS_BORDER, 10, 10, 40, 20);
    SendMessage(e, WM_SETFONT, font, FALSE);
    for (char c : std::string("wwwwwwwwwwww"))
        SendMessage(e, WM_CHAR, static_cast<WPARAM>(c), 0);
    std::string kept = text_of(e);
    // Both bounds are needed: with nothing kept or all twelve kept, the checks below would not
    // show that the width stopped the typing.
    ASSERT_FALSE(kept.empty());
    ASSERT_LT(kept.size(), 12u);
    // 38 is the window's width of 40 less one pixel of border on either side.
    int field =
        38 - win16::controls::EditView::left_margin - win16::controls::EditView::right_margin;
    EXPECT_LE(text_width(font, kept), field);
    // One more w would not have fitted, so the edit did not refuse too early.
    EXPECT_GT(text_width(font, kept + "w"), field);
    std::vector<WORD> codes = take_codes();
    // Each refused character is reported once: if 4 of the 12 were kept, there would be 8
    // EN_MAXTEXT.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT),
              12 - static_cast<long>(kept.size()));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_HSCROLL), 0);
    // The edit still uses the font given by WM_SETFONT but does not own it, so the window goes
    // first and the test then deletes the font.
    DestroyWindow(e);
    DeleteObject(font);
}

TEST_F(EditTest, AutoScrollFollowsTheCaret) {
    start();
    HWND e = edit(1, plain, 10, 10, 40, 20);
    for (char c : std::string("abcdefghijklmnopqrstuvwxyz"))
        SendMessage(e, WM_CHAR, static_cast<WPARAM>(c), 0);
    EXPECT_EQ(text_of(e), "abcdefghijklmnopqrstuvwxyz");
    std::vector<WORD> codes = take_codes();
    EXPECT_GT(std::count(codes.begin(), codes.end(), EN_HSCROLL), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 0);
    // Home takes the caret from 26 back to 0, out of the visible part, which scrolls the field
    // once and changes no text. Right then moves to 1, which is already in view, so nothing is
    // sent.
    SendMessage(e, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(take_codes(), (std::vector<WORD>{EN_HSCROLL}));
    SendMessage(e, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(take_codes(), (std::vector<WORD>{}));
}

TEST_F(EditTest, FontIsKept) {
    start();
    HWND e = edit(1, plain, 10, 10, 150, 20);
    // 0 means that no font was set and the edit draws with the system font.
    EXPECT_EQ(SendMessage(e, WM_GETFONT, 0, 0), 0);
    HFONT font = dialog_font();
    SendMessage(e, WM_SETFONT, font, TRUE);
    EXPECT_EQ(SendMessage(e, WM_GETFONT, 0, 0), font);
    DestroyWindow(e);
    DeleteObject(font);
}

// The password field of the prompt: 80 by 14 dialog units at the dialog
// font, ES_PASSWORD without ES_AUTOHSCROLL, EM_LIMITTEXT 20 posted.
class EditPasswordTest : public EditTest {
  protected:
    void open(const std::string& script = "") {
        start(script);
        font = dialog_font();
        win16::gdi::FontMetrics m = win16::gdi::font_metrics(font);
        // Dialog units are quarters of the average character width and eighths of the height.
        // Multiplying first keeps the integer division from losing pixels: an average width of 6
        // gives 80 * 6 / 4 = 120, while 6 / 4 first would give 80.
        pw = edit(107, ES_PASSWORD | WS_BORDER | WS_TABSTOP, 20, 20, 80 * m.average_width / 4,
                  14 * m.height / 8);
        SendMessage(pw, WM_SETFONT, font, FALSE);
        // A posted limit takes effect when the message is dispatched, so the pump() below must
        // come before any typing.
        PostMessage(pw, EM_LIMITTEXT, 20, 0);
        pump();
        notes().clear();
    }
    ~EditPasswordTest() override { DeleteObject(font); }

    HFONT font = 0;
    HWND pw = 0;
};

TEST_F(EditPasswordTest, TakesTwentyTypedCharactersAndNoMore) {
    // 25 letters, five more than the limit: a to t go in and u to y are refused.
    open("type abcdefghijklmnopqrstuvwxy\n");
    SetFocus(pw);
    // Drops the EN_SETFOCUS from the line above, so that the codes compared below come from the
    // typing alone.
    notes().clear();
    next_group();
    EXPECT_EQ(text_of(pw), "abcdefghijklmnopqrst");
    std::vector<WORD> want;
    for (int i = 0; i < 20; ++i)
        want.insert(want.end(), {U, C});
    // The refused characters come last, so five EN_MAXTEXT follow the twenty pairs, with no update
    // or change among them.
    want.insert(want.end(), 5, EN_MAXTEXT);
    EXPECT_EQ(take_codes(), want);
    EXPECT_EQ(SendMessage(pw, EM_GETPASSWORDCHAR, 0, 0), '*');
}

TEST_F(EditPasswordTest, NothingLeavesForTheClipboard) {
    open();
    // Puts a known text on the clipboard. Had a copy or cut from the password field got through,
    // the paste row below would show "hunter2" in place of "zzz".
    HWND other = edit(1, plain, 20, 60, 120, 20, "zzz");
    SendMessage(other, EM_SETSEL, 0, MAKELPARAM(0, -1));
    SendMessage(other, WM_COPY, 0, 0);
    SetWindowText(pw, "hunter2");
    notes().clear();
    run_table(pw, {
                      {EM_SETSEL, 0, MAKELPARAM(0, -1), nullptr, TRUE, {}, "hunter2"},
                      {WM_COPY, 0, 0, nullptr, 0, {}, "hunter2"},
                      {WM_CUT, 0, 0, nullptr, 0, {}, "hunter2"},
                      {WM_CHAR, 0x03, 0, nullptr, 0, {}, "hunter2"},
                      {WM_CHAR, 0x18, 0, nullptr, 0, {}, "hunter2"},
                      {WM_KEYDOWN, VK_DELETE, 0, nullptr, 0, {U, C}, ""},
                      // Pasting into it works.
                      {WM_PASTE, 0, 0, nullptr, 0, {U, C}, "zzz"},
                  });
    // The whole of "zzz" is still selected here, so the paste replaces it with the clipboard's
    // "zzz" and the text stays the same.
    SendMessage(other, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(other), "zzz");
}

TEST_F(EditPasswordTest, TraceShowsStarsButTheProgramGetsTheText) {
    open();
    HWND other = edit(1, plain, 20, 60, 120, 20, "plain");
    SendMessage(pw, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("hunter2"));
    EXPECT_TRUE(win16::controls::edit_hides_text(pw));
    EXPECT_FALSE(win16::controls::edit_hides_text(other));

    // Starts after the text was set and the edits were made, so the trace holds just the two
    // GetWindowText calls below.
    testing_support::TraceCapture trace;
    // Room for the 20 characters of the limit and the terminator.
    char secret[21];
    EXPECT_EQ(GetWindowText(pw, secret, sizeof secret), 7);
    EXPECT_STREQ(secret, "hunter2");
    char open_text[21];
    EXPECT_EQ(GetWindowText(other, open_text, sizeof open_text), 5);
    std::string p = std::to_string(pw), o = std::to_string(other);
    // The trace names a window by its handle in decimal. The password's seven characters appear as
    // three stars, though the result still gives the length, while the ordinary edit's text is
    // written out.
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{
                                 "GetWindowText(" + p + ", \"***\", 21) = 7",
                                 "GetWindowText(" + o + ", \"plain\", 21) = 5",
                             }));
    for (const std::string& line : trace.lines())
        EXPECT_EQ(line.find("hunter"), std::string::npos);

    // A changed password character shows in its place; 0 shows the text,
    // but the trace goes on hiding it.
    SendMessage(pw, EM_SETPASSWORDCHAR, '#', 0);
    EXPECT_EQ(SendMessage(pw, EM_GETPASSWORDCHAR, 0, 0), '#');
    SendMessage(pw, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_TRUE(win16::controls::edit_hides_text(pw));
}

} // namespace
} // namespace edit_test
