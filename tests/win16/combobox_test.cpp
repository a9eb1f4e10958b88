// The COMBOBOX control (drop-down lists): its messages, the search of
// CB_SELECTSTRING, the list through the mouse and the keys with the
// notifications that the parent hears, and its look.
#include "combo_scroll_harness.h"

#include "gdi/fonts.h"

#include <array>
#include <cstring>

namespace combo_scroll_test {
namespace {

constexpr WORD combo_id = 1011;

const std::array<const char*, 17> colours{"Random Colours", "Shifting Colours",
                                          "Blue",           "Green",
                                          "Cyan",           "Red",
                                          "Magenta",        "Yellow",
                                          "White",          "Gray",
                                          "Bright Blue",    "Bright Green",
                                          "Bright Cyan",    "Bright Red",
                                          "Bright Magenta", "Bright Yellow",
                                          "Bright White"};

LPARAM text(const char* s) {
    return reinterpret_cast<LPARAM>(s);
}

// A combo box as the setup dialog has it: 79 x 54 dialog units in the dialog
// font, field and list together, filled with the colour names.
struct ColourList {
    Harness& h;
    HWND combo;
    int base_x;
    int base_y;

    explicit ColourList(Harness& harness, int height_units = 54, bool fill = true,
                        DWORD style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        : h(harness) {
        win16::gdi::FontMetrics m = win16::gdi::font_metrics(h.dialog_font());
        base_x = m.average_width;
        base_y = m.height;
        combo = h.create("COMBOBOX", style, dlu_x(69), dlu_y(26), dlu_x(79), dlu_y(height_units),
                         combo_id);
        SendMessage(combo, WM_SETFONT, h.dialog_font(), FALSE);
        if (fill)
            for (const char* name : colours)
                SendMessage(combo, CB_ADDSTRING, 0, text(name));
        h.pump();
    }
    int dlu_x(int units) const { return (units * base_x + 2) / 4; }
    int dlu_y(int units) const { return (units * base_y + 4) / 8; }

    win16::Rect field() const { return h.screen_rect(combo); }
    int sel() const { return static_cast<INT>(SendMessage(combo, CB_GETCURSEL, 0, 0)); }
    bool dropped() const { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    // The open list's window: it holds the capture.
    HWND list() const { return GetCapture(); }
    // A row of the list: the font's cell and a pixel above and below it.
    int item_height() const { return win16::gdi::font_metrics(h.dialog_font()).height + 2; }
    // The rows the dropped list shows, measured on it.
    int rows() const {
        bool was = dropped();
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        RECT rc;
        GetClientRect(list(), &rc);
        if (!was)
            SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
        return rc.bottom / item_height();
    }
    // A point in the middle of row r of the open list, in its client area.
    POINT row(int r) const { return {10, static_cast<INT>(r * item_height() + item_height() / 2)}; }

    Note note(int code) const { return command(combo_id, combo, code); }
};

TEST(ComboBox, MessageTable) {
    Harness h;
    ColourList c(h, 54, false);
    char buffer[64];
    struct Row {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        const char* out = nullptr; // what the buffer then holds
    };
    const Row rows[] = {
        {CB_GETCOUNT, 0, 0, 0},
        {CB_GETCURSEL, 0, 0, CB_ERR},
        {CB_ADDSTRING, 0, text("Blue"), 0},
        {CB_ADDSTRING, 0, text("Green"), 1},
        {CB_ADDSTRING, 0, text("Apple"), 2}, // no CBS_SORT: appended
        {CB_GETCOUNT, 0, 0, 3},
        {CB_INSERTSTRING, 1, text("Red"), 1},
        {CB_INSERTSTRING, 0xFFFF, text("Cyan"), 4},
        {CB_INSERTSTRING, 9, text("Late"), CB_ERR},
        {CB_ADDSTRING, 0, 0, CB_ERR},
        {CB_GETLBTEXTLEN, 1, 0, 3},
        {CB_GETLBTEXT, 1, text(buffer), 3, "Red"},
        {CB_GETLBTEXT, 4, text(buffer), 4, "Cyan"},
        {CB_GETLBTEXT, 5, text(buffer), CB_ERR},
        {CB_GETLBTEXTLEN, 5, 0, CB_ERR},
        {CB_GETLBTEXTLEN, 0xFFFF, 0, CB_ERR},
        {CB_SETCURSEL, 2, 0, 2},
        {CB_GETCURSEL, 0, 0, 2},
        {WM_GETTEXTLENGTH, 0, 0, 5},
        {WM_GETTEXT, sizeof buffer, text(buffer), 5, "Green"},
        {WM_GETTEXT, 3, text(buffer), 2, "Gr"},
        {CB_DELETESTRING, 0, 0, 4}, // the selection stays on "Green"
        {CB_GETCURSEL, 0, 0, 1},
        {CB_DELETESTRING, 1, 0, 3}, // the selected item goes, and the selection
        {CB_GETCURSEL, 0, 0, CB_ERR},
        {WM_GETTEXT, sizeof buffer, text(buffer), 0, ""},
        {CB_DELETESTRING, 3, 0, CB_ERR},
        {CB_SETCURSEL, 0, 0, 0},
        {CB_SETCURSEL, 3, 0, CB_ERR}, // out of range: CB_ERR, and no selection
        {CB_GETCURSEL, 0, 0, CB_ERR},
        {CB_SETCURSEL, 1, 0, 1},
        {CB_SETCURSEL, 0xFFFF, 0, CB_ERR}, // -1 clears
        {CB_GETCURSEL, 0, 0, CB_ERR},
        {CB_SETITEMDATA, 2, 0x12345678, CB_OKAY},
        {CB_GETITEMDATA, 2, 0, 0x12345678},
        {CB_GETITEMDATA, 0, 0, 0},
        {CB_GETITEMDATA, 3, 0, CB_ERR},
        {CB_SETITEMDATA, 3, 1, CB_ERR},
        {CB_FINDSTRING, 0xFFFF, text("c"), 2},
        {CB_GETCURSEL, 0, 0, CB_ERR}, // finding selects nothing
        {CB_GETDROPPEDSTATE, 0, 0, FALSE},
        {WM_GETDLGCODE, 0, 0, DLGC_WANTARROWS | DLGC_WANTCHARS},
        {CB_GETEDITSEL, 0, 0, CB_ERR}, // no edit field
        {CB_LIMITTEXT, 10, 0, CB_ERR},
        {WM_GETFONT, 0, 0, h.dialog_font()},
        {CB_RESETCONTENT, 0, 0, CB_OKAY},
        {CB_GETCOUNT, 0, 0, 0},
        {CB_GETCURSEL, 0, 0, CB_ERR},
        {CB_SELECTSTRING, 0xFFFF, text("Blue"), CB_ERR},
    };
    for (const Row& row : rows) {
        std::strcpy(buffer, "untouched");
        EXPECT_EQ(SendMessage(c.combo, row.message, row.wParam, row.lParam), row.result)
            << "message WM_USER+" << row.message - WM_USER << " wParam " << row.wParam;
        if (row.out) {
            EXPECT_STREQ(buffer, row.out) << "message WM_USER+" << row.message - WM_USER;
        }
        // The program's changes are not the user's: the parent hears nothing.
        EXPECT_EQ(h.take_notes(), std::vector<Note>{});
    }
}

TEST(ComboBox, AFullListRefusesMoreWithErrSpace) {
    Harness h;
    ColourList c(h, 54, false);
    // 32767 items: the most that a 16-bit index reaches.
    for (int i = 0; i < 32767; ++i)
        ASSERT_EQ(SendMessage(c.combo, CB_ADDSTRING, 0, text("x")), i);
    EXPECT_EQ(SendMessage(c.combo, CB_ADDSTRING, 0, text("y")), CB_ERRSPACE);
    EXPECT_EQ(SendMessage(c.combo, CB_INSERTSTRING, 0, text("y")), CB_ERRSPACE);
    EXPECT_EQ(h.take_notes(), (std::vector<Note>{c.note(CBN_ERRSPACE), c.note(CBN_ERRSPACE)}));
    EXPECT_EQ(SendMessage(c.combo, CB_GETCOUNT, 0, 0), 32767);
    EXPECT_EQ(SendMessage(c.combo, CB_SETCURSEL, 32766, 0), 32766);
}

// An item is a window text when it shows in the field: cut alike, so that
// its length fits the 16-bit calls.
TEST(ComboBox, ItemsAreCutToTheLongestText) {
    Harness h;
    ColourList c(h, 54, false);
    std::string huge(100000, 'q');
    ASSERT_EQ(SendMessage(c.combo, CB_ADDSTRING, 0, text(huge.c_str())), 0);
    ASSERT_EQ(SendMessage(c.combo, CB_INSERTSTRING, 0, text(huge.c_str())), 0);
    EXPECT_EQ(SendMessage(c.combo, CB_GETLBTEXTLEN, 1, 0), 32766);
    EXPECT_EQ(SendMessage(c.combo, CB_GETLBTEXTLEN, 0, 0), 32766);
    EXPECT_EQ(SendMessage(c.combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(GetWindowTextLength(c.combo), 32766);
}

TEST(ComboBox, SelectStringSearchesAfterTheStartAndWraps) {
    Harness h;
    ColourList c(h);
    // With wParam 1, as the setup dialog sends it, each name selects its own row.
    for (int i = 0; i < static_cast<int>(colours.size()); ++i) {
        SendMessage(c.combo, CB_SETCURSEL, 0xFFFF, 0);
        EXPECT_EQ(SendMessage(c.combo, CB_SELECTSTRING, 1, text(colours[i])), i) << colours[i];
        EXPECT_EQ(c.sel(), i) << colours[i];
    }
    struct Row {
        WPARAM start;
        const char* prefix;
        LRESULT found;
    };
    const Row rows[] = {
        {1, "Blue", 2},
        {1, "White", 8},   // before "Bright White", which does not begin with it
        {1, "Bright", 10}, // the first "Bright ..."
        {1, "bright white", 16},
        {1, "Random", 0},   // only before the start: the search wraps to it
        {1, "Shifting", 1}, // ... up to the start itself
        {1, "G", 3},
        {3, "G", 9},
        {9, "G", 3},
        {12, "Bright", 13},
        {16, "Bright", 10},
        {0xFFFF, "Random", 0}, // -1: from the first
        {0xFFFF, "Bright", 10},
        {40, "Random", 0}, // a start past the end searches from the first
    };
    for (const Row& row : rows) {
        SendMessage(c.combo, CB_SETCURSEL, 5, 0);
        EXPECT_EQ(SendMessage(c.combo, CB_FINDSTRING, row.start, text(row.prefix)), row.found)
            << row.start << " " << row.prefix;
        EXPECT_EQ(c.sel(), 5);
        EXPECT_EQ(SendMessage(c.combo, CB_SELECTSTRING, row.start, text(row.prefix)), row.found)
            << row.start << " " << row.prefix;
        EXPECT_EQ(c.sel(), row.found);
    }
    // No match: CB_ERR, and the selection stays.
    SendMessage(c.combo, CB_SETCURSEL, 4, 0);
    EXPECT_EQ(SendMessage(c.combo, CB_SELECTSTRING, 1, text("Purple")), CB_ERR);
    EXPECT_EQ(SendMessage(c.combo, CB_SELECTSTRING, 1, text("Bright Whitest")), CB_ERR);
    EXPECT_EQ(c.sel(), 4);
    EXPECT_EQ(h.take_notes(), std::vector<Note>{});
}

TEST(ComboBox, SortedListsInsertWithoutRegardToCase) {
    Harness h;
    ColourList c(h, 54, false, CBS_DROPDOWNLIST | CBS_SORT);
    EXPECT_EQ(SendMessage(c.combo, CB_ADDSTRING, 0, text("beta")), 0);
    EXPECT_EQ(SendMessage(c.combo, CB_ADDSTRING, 0, text("Alpha")), 0);
    EXPECT_EQ(SendMessage(c.combo, CB_ADDSTRING, 0, text("gamma")), 2);
    EXPECT_EQ(SendMessage(c.combo, CB_ADDSTRING, 0, text("alpha")), 1);   // after its equal
    EXPECT_EQ(SendMessage(c.combo, CB_INSERTSTRING, 0, text("zeta")), 0); // inserts as told
    const char* order[] = {"zeta", "Alpha", "alpha", "beta", "gamma"};
    char buffer[16];
    for (int i = 0; i < 5; ++i) {
        SendMessage(c.combo, CB_GETLBTEXT, static_cast<WPARAM>(i), text(buffer));
        EXPECT_STREQ(buffer, order[i]);
    }
}

TEST(ComboBox, TheWindowIsTheFieldAndTheListTakesTheRestOfTheHeight) {
    Harness h;
    for (int units : {54, 56, 52}) {
        ColourList c(h, units);
        int item = c.item_height();
        win16::Rect field = c.field();
        EXPECT_LT(field.height(), 2 * item) << units;
        EXPECT_GT(field.height(), item) << units;
        ASSERT_TRUE(SendMessage(c.combo, CB_SHOWDROPDOWN, TRUE, 0));
        h.pump();
        HWND list = c.list();
        ASSERT_NE(list, 0);
        win16::Rect drop = h.screen_rect(list);
        EXPECT_EQ(drop.top, field.bottom);
        EXPECT_EQ(drop.left, field.left);
        EXPECT_EQ(drop.width(), field.width());
        // Whole rows within what the template leaves below the field.
        EXPECT_EQ((drop.height() - 2) % item, 0);
        EXPECT_LE(field.height() + drop.height(), c.dlu_y(units));
        EXPECT_GT(field.height() + drop.height() + item, c.dlu_y(units));
        SendMessage(c.combo, CB_SHOWDROPDOWN, FALSE, 0);
        DestroyWindow(c.combo);
        EXPECT_FALSE(IsWindow(list));
    }
}

TEST(ComboBox, TheListHasAScrollBarOnlyWithWsVscrollAndTooManyItems) {
    Harness h;
    struct Row {
        DWORD style;
        int items;
        bool bar;
    };
    const Row rows[] = {
        {CBS_DROPDOWNLIST | WS_VSCROLL, 17, true},
        {CBS_DROPDOWNLIST | WS_VSCROLL, 2, false},
        {CBS_DROPDOWNLIST, 17, false},
    };
    for (const Row& row : rows) {
        ColourList c(h, 54, false, row.style);
        for (int i = 0; i < row.items; ++i)
            SendMessage(c.combo, CB_ADDSTRING, 0, text(colours[static_cast<size_t>(i)]));
        SendMessage(c.combo, CB_SHOWDROPDOWN, TRUE, 0);
        h.pump();
        win16::Rect l = h.screen_rect(c.list());
        win16::Rect right{l.right - 10, l.top + 1, l.right - 1, l.bottom - 1};
        EXPECT_EQ(h.count(right, face) > 0, row.bar) << row.style << " " << row.items;
        DestroyWindow(c.combo);
    }
}

TEST(ComboBox, ClickingOpensAndChoosingAnItemNotifiesOnce) {
    Harness h;
    ColourList c(h);
    SendMessage(c.combo, CB_SELECTSTRING, 1, text("Bright White"));
    const int rows = c.rows();
    SetFocus(h.parent());
    h.take_notes();
    win16::Rect field = c.field();
    h.click(c.combo, field.width() / 3, field.height() / 2);
    EXPECT_TRUE(c.dropped());
    EXPECT_EQ(GetFocus(), c.combo);
    EXPECT_EQ(h.take_notes(), (std::vector<Note>{c.note(CBN_SETFOCUS), c.note(CBN_DROPDOWN)}));
    HWND list = c.list();
    ASSERT_NE(list, 0);
    EXPECT_NE(list, c.combo);
    EXPECT_TRUE(IsWindowVisible(list));
    // The list scrolled to bring the selection into view: it is the last row.
    POINT top = c.row(0);
    h.click(list, top.x, top.y);
    EXPECT_FALSE(c.dropped());
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(GetCapture(), 0);
    const int first = 17 - rows;
    EXPECT_EQ(c.sel(), first);
    EXPECT_EQ(h.take_notes(), (std::vector<Note>{c.note(CBN_SELCHANGE), c.note(CBN_SELENDOK),
                                                 c.note(CBN_CLOSEUP)}));
    // The button opens it too; choosing the selected item again changes nothing.
    h.click(c.combo, field.width() - 4, field.height() / 2);
    ASSERT_TRUE(c.dropped());
    list = c.list();
    h.click(list, top.x, top.y);
    EXPECT_EQ(c.sel(), first);
    EXPECT_EQ(h.take_notes(),
              (std::vector<Note>{c.note(CBN_DROPDOWN), c.note(CBN_SELENDOK), c.note(CBN_CLOSEUP)}));
}

TEST(ComboBox, APressADragAndAReleaseChooseInOneGo) {
    Harness h;
    ColourList c(h);
    SendMessage(c.combo, CB_SETCURSEL, 0, 0);
    h.press(c.combo, 10, 5);
    HWND list = c.list();
    ASSERT_NE(list, 0);
    POINT third = c.row(2);
    h.move(list, third.x, third.y);
    h.release(list, third.x, third.y);
    EXPECT_FALSE(c.dropped());
    EXPECT_EQ(c.sel(), 2);
    EXPECT_EQ(h.take_notes(),
              (std::vector<Note>{c.note(CBN_SETFOCUS), c.note(CBN_DROPDOWN), c.note(CBN_SELCHANGE),
                                 c.note(CBN_SELENDOK), c.note(CBN_CLOSEUP)}));
}

TEST(ComboBox, AClickOutsideCancelsAndAClickOnTheFieldCloses) {
    Harness h;
    ColourList c(h);
    SendMessage(c.combo, CB_SETCURSEL, 3, 0);
    SetFocus(c.combo);
    h.take_notes();
    h.click(c.combo, 10, 5);
    ASSERT_TRUE(c.dropped());
    // The highlight moves with the keys, but a click elsewhere cancels.
    h.key(VK_DOWN);
    h.click(h.parent(), 400, 300);
    EXPECT_FALSE(c.dropped());
    EXPECT_EQ(c.sel(), 3);
    EXPECT_EQ(h.take_notes(), (std::vector<Note>{c.note(CBN_DROPDOWN), c.note(CBN_SELENDCANCEL),
                                                 c.note(CBN_CLOSEUP)}));
    // A click on the field keeps what is highlighted.
    h.click(c.combo, 10, 5);
    h.key(VK_DOWN);
    h.click(c.combo, 10, 5);
    EXPECT_FALSE(c.dropped());
    EXPECT_EQ(c.sel(), 4);
    EXPECT_EQ(h.take_notes(), (std::vector<Note>{c.note(CBN_DROPDOWN), c.note(CBN_SELCHANGE),
                                                 c.note(CBN_SELENDOK), c.note(CBN_CLOSEUP)}));
    EXPECT_EQ(GetCapture(), 0);
}

TEST(ComboBox, TheListsScrollBarScrollsItWhileItStaysOpen) {
    Harness h;
    ColourList c(h);
    SendMessage(c.combo, CB_SETCURSEL, 0, 0);
    h.click(c.combo, 10, 5);
    HWND list = c.list();
    ASSERT_NE(list, 0);
    RECT client;
    GetClientRect(list, &client);
    // The bar's down arrow, at the bottom right of the list.
    h.click(list, client.right - 8, client.bottom - 5);
    EXPECT_TRUE(c.dropped());
    EXPECT_EQ(GetCapture(), list);
    h.click(list, client.right - 8, client.bottom - 5);
    POINT top = c.row(0);
    h.click(list, top.x, top.y);
    EXPECT_FALSE(c.dropped());
    EXPECT_EQ(c.sel(), 2); // two rows down
}

TEST(ComboBox, KeysOpenChooseAndCancel) {
    Harness h;
    ColourList c(h);
    SendMessage(c.combo, CB_SETCURSEL, 2, 0);
    SetFocus(c.combo);
    EXPECT_EQ(h.take_notes(), std::vector<Note>{c.note(CBN_SETFOCUS)});

    h.key(VK_DOWN, win16::HostEvent::Alt);
    EXPECT_TRUE(c.dropped());
    h.key(VK_DOWN);
    h.key(VK_DOWN);
    EXPECT_EQ(c.sel(), 2); // only the highlight moves while open
    h.key(VK_RETURN);
    EXPECT_FALSE(c.dropped());
    EXPECT_EQ(c.sel(), 4);
    EXPECT_EQ(h.take_notes(), (std::vector<Note>{c.note(CBN_DROPDOWN), c.note(CBN_SELCHANGE),
                                                 c.note(CBN_SELENDOK), c.note(CBN_CLOSEUP)}));

    h.key(VK_F4);
    EXPECT_TRUE(c.dropped());
    h.key(VK_UP);
    h.key(VK_ESCAPE);
    EXPECT_FALSE(c.dropped());
    EXPECT_EQ(c.sel(), 4);
    EXPECT_EQ(h.take_notes(), (std::vector<Note>{c.note(CBN_DROPDOWN), c.note(CBN_SELENDCANCEL),
                                                 c.note(CBN_CLOSEUP)}));

    // F4 and Alt+Up close on the highlighted item.
    h.key(VK_F4);
    h.key(VK_END);
    h.key(VK_F4);
    EXPECT_EQ(c.sel(), 16);
    h.key(VK_DOWN, win16::HostEvent::Alt);
    h.key(VK_HOME);
    h.key(VK_UP, win16::HostEvent::Alt);
    EXPECT_FALSE(c.dropped());
    EXPECT_EQ(c.sel(), 0);
    EXPECT_EQ(h.take_notes(),
              (std::vector<Note>{c.note(CBN_DROPDOWN), c.note(CBN_SELCHANGE), c.note(CBN_SELENDOK),
                                 c.note(CBN_CLOSEUP), c.note(CBN_DROPDOWN), c.note(CBN_SELCHANGE),
                                 c.note(CBN_SELENDOK), c.note(CBN_CLOSEUP)}));

    // The focus leaving cancels the open list.
    h.key(VK_F4);
    h.key(VK_DOWN);
    SetFocus(h.parent());
    EXPECT_FALSE(c.dropped());
    EXPECT_EQ(c.sel(), 0);
    EXPECT_EQ(h.take_notes(), (std::vector<Note>{c.note(CBN_DROPDOWN), c.note(CBN_SELENDCANCEL),
                                                 c.note(CBN_CLOSEUP), c.note(CBN_KILLFOCUS)}));
}

TEST(ComboBox, KeysAndLettersMoveTheSelectionOfTheClosedList) {
    Harness h;
    ColourList c(h);
    SetFocus(c.combo);
    // A page is the rows that the list shows, less one.
    const int page = c.rows() - 1;
    h.take_notes();
    struct Row {
        WORD vk;
        char typed; // when vk is 0
        int sel;    // afterwards
    };
    const Row rows[] = {
        {VK_DOWN, 0, 0},
        {VK_DOWN, 0, 1},
        {VK_UP, 0, 0},
        {VK_UP, 0, 0},
        {VK_END, 0, 16},
        {VK_DOWN, 0, 16},
        {VK_HOME, 0, 0},
        {VK_NEXT, 0, page},
        {VK_NEXT, 0, 2 * page},
        {VK_PRIOR, 0, page},
        {VK_RIGHT, 0, page + 1},
        {VK_LEFT, 0, page},
        {VK_HOME, 0, 0},
        {0, 'b', 2},
        {0, 'b', 10},
        {0, 'B', 11},
        {0, 'r', 0},
        {0, 'r', 5},
        {0, 'w', 8},
        {0, 'w', 8},
        {0, 'q', 8},
        {0, 'g', 9},
    };
    for (const Row& row : rows) {
        int before = c.sel();
        if (row.vk)
            h.key(row.vk);
        else
            h.type(row.typed);
        EXPECT_EQ(c.sel(), row.sel) << row.vk << " " << row.typed;
        std::vector<Note> notes;
        if (row.sel != before)
            notes.push_back(c.note(CBN_SELCHANGE));
        EXPECT_EQ(h.take_notes(), notes) << row.vk << " " << row.typed;
        EXPECT_FALSE(c.dropped());
    }
}

TEST(ComboBox, TheOpenListKeepsEnterAndEscapeFromTheDialog) {
    Harness h;
    ColourList c(h);
    MSG enter{c.combo, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    MSG tab{c.combo, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    LRESULT plain = DLGC_WANTARROWS | DLGC_WANTCHARS;
    EXPECT_EQ(SendMessage(c.combo, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&enter)), plain);
    SendMessage(c.combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(SendMessage(c.combo, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&enter)),
              plain | DLGC_WANTMESSAGE);
    EXPECT_EQ(SendMessage(c.combo, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&tab)), plain);
    EXPECT_EQ(h.take_notes(), (std::vector<Note>{c.note(CBN_SETFOCUS), c.note(CBN_DROPDOWN)}));
    SendMessage(c.combo, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(h.take_notes(), std::vector<Note>{c.note(CBN_CLOSEUP)});
}

TEST(ComboBox, DisablingOrDestroyingClosesTheList) {
    Harness h;
    ColourList c(h);
    h.click(c.combo, 10, 5);
    ASSERT_TRUE(c.dropped());
    EnableWindow(c.combo, FALSE);
    EXPECT_FALSE(c.dropped());
    h.take_notes();
    // A disabled combo box leaves the mouse to its parent.
    h.click(c.combo, 10, 5);
    EXPECT_FALSE(c.dropped());
    EXPECT_EQ(h.take_notes(), std::vector<Note>{});

    EnableWindow(c.combo, TRUE);
    h.click(c.combo, 10, 5);
    HWND list = c.list();
    ASSERT_NE(list, 0);
    DestroyWindow(c.combo);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(GetCapture(), 0);
}

TEST(ComboBox, TheFieldAndTheListTakeTheParentsColours) {
    Harness h;
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    Harness::parent_brush() = yellow;
    ColourList c(h);
    SendMessage(c.combo, CB_SETCURSEL, 3, 0);
    h.pump();
    win16::Rect f = c.field();
    int button = GetSystemMetrics(SM_CXVSCROLL);
    win16::Rect text_area{f.left + 1, f.top + 1, f.right - button, f.bottom - 1};
    EXPECT_EQ(h.count(text_area, white), 0);
    EXPECT_GT(h.count(text_area, 0xFFFF00), text_area.width() * text_area.height() / 2);
    EXPECT_GT(h.count(text_area, 0x0000FF), 10); // the parent's text colour
    SendMessage(c.combo, CB_SHOWDROPDOWN, TRUE, 0);
    h.pump();
    win16::Rect l = h.screen_rect(c.list());
    win16::Rect rows{l.left + 1, l.top + 1, l.right - button, l.bottom - 1};
    EXPECT_GT(h.count(rows, 0xFFFF00), rows.width() * rows.height() / 2);
    EXPECT_GT(h.count(rows, 0x0000FF), 10);
    EXPECT_GT(h.count(rows, highlight), 10); // the selection keeps the highlight colours
    for (WORD type : Harness::colour_types())
        EXPECT_TRUE(type == CTLCOLOR_LISTBOX || type == CTLCOLOR_SCROLLBAR) << type;
    DestroyWindow(c.combo);
    Harness::parent_brush() = 0;
    DeleteObject(yellow);
}

TEST(ComboBox, LooksLikeWindows31) {
    Harness h;
    ColourList c(h);
    SendMessage(c.combo, CB_SELECTSTRING, 1, text("Bright White"));
    h.pump();
    win16::Rect f = c.field();
    h.shot("combobox_closed");
    int button = GetSystemMetrics(SM_CXVSCROLL);
    int text_w = f.width() - button;
    // Black border, white field with black text, grey button behind a black line.
    EXPECT_EQ(h.pixel(f.left, f.top), black);
    EXPECT_EQ(h.pixel(f.right - 1, f.bottom - 1), black);
    EXPECT_EQ(h.pixel(f.left + text_w, f.top + f.height() / 2), black);
    win16::Rect text_area{f.left + 2, f.top + 2, f.left + text_w - 1, f.bottom - 2};
    EXPECT_GT(h.count(text_area, white), text_area.width() * text_area.height() / 2);
    EXPECT_GT(h.count(text_area, black), 20);
    win16::Rect face_r{f.left + text_w + 1, f.top + 1, f.right - 1, f.bottom - 1};
    EXPECT_GT(h.count(face_r, face), face_r.width() * face_r.height() / 2);
    EXPECT_GE(h.count(face_r, black), 16 + 7); // the triangle and the bar

    // Focused: the text is white on the highlight, in a focus rectangle.
    SetFocus(c.combo);
    h.pump();
    h.shot("combobox_focused");
    EXPECT_GT(h.count(text_area, highlight), text_area.width() * text_area.height() / 3);
    EXPECT_GT(h.count(text_area, white), 20);
    EXPECT_EQ(h.count(text_area, black), 0);

    // Open: a white list with a black border below, the selection lit, a scroll bar.
    h.key(VK_F4);
    h.pump();
    h.shot("combobox_open");
    HWND list = c.list();
    ASSERT_NE(list, 0);
    win16::Rect l = h.screen_rect(list);
    EXPECT_EQ(h.pixel(l.left, l.top), black);
    EXPECT_EQ(h.pixel(l.left + 5, l.bottom - 1), black);
    int item = c.item_height();
    int rows = (l.height() - 2) / item;
    win16::Rect last_row{l.left + 1, l.bottom - 1 - item, l.right - button, l.bottom - 1};
    EXPECT_GT(h.count(last_row, highlight), last_row.width() * item / 3); // Bright White
    win16::Rect first_row{l.left + 1, l.top + 1, l.right - button, l.top + 1 + item};
    EXPECT_GT(h.count(first_row, white), first_row.width() * item / 2);
    EXPECT_GT(h.count(first_row, black), 20);
    // No letter reaches the lines of the lit row's focus rectangle, nor the
    // last line of the row above it ("Bright Yellow", with descenders).
    win16::Rect lit_top{last_row.left, last_row.top, last_row.right, last_row.top + 1};
    win16::Rect lit_bottom{last_row.left, last_row.bottom - 1, last_row.right, last_row.bottom};
    for (const win16::Rect& line : {lit_top, lit_bottom}) {
        EXPECT_EQ(h.count(line, white), 0);
        EXPECT_EQ(h.count(line, black), 0);
    }
    win16::Rect above{last_row.left, last_row.top - 1, last_row.right, last_row.top};
    EXPECT_EQ(h.count(above, white), above.width());
    win16::Rect bar{l.right - button, l.top + 1, l.right - 1, l.bottom - 1};
    EXPECT_GT(h.count(bar, face), bar.width() * bar.height() / 3);
    EXPECT_GE(rows, 3);

    // Disabled and closed: grey text.
    h.key(VK_ESCAPE);
    EnableWindow(c.combo, FALSE);
    h.pump();
    EXPECT_GT(h.count(text_area, shadow), 20);
    EXPECT_EQ(h.count(text_area, black), 0);
}

} // namespace
} // namespace combo_scroll_test
