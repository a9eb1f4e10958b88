// The calls on a dialog's controls by id: numbers and texts, check boxes,
// ids, the trace of password texts, and dialog units.
#include "core/trace.h"
#include "dialog_fixture.h"

#include <cstring>

namespace dialog_test {
namespace {

// Tests the calls that reach a dialog's controls by id, each time against a running modal dialog.
// A helper builds a module from one template, queues a step on the host and runs the dialog; the
// handler picks up the window on WM_INITDIALOG, and the step passes it to the test's body and then
// ends the dialog. The tests of numbers, texts and the trace share a template with two edits, a
// check box and a static. The last test brings its own templates, with and without a font.
class ItemsTest : public DialogTest {
  protected:
    // Runs the dialog and calls body with it once it is up.
    void with_dialog(const Template& t, const std::function<void(HWND)>& body) {
        HINSTANCE module = make_module({{1, t}});
        HWND dialog = 0;
        handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
            if (m == WM_INITDIALOG)
                dialog = h;
            return std::nullopt;
        };
        // Queued before run, which does not return until the dialog has ended. The captured locals
        // stay alive for that whole time.
        host.then([&] {
            // A failed ASSERT inside body returns from body alone, so the dialog is still ended
            // and run comes back.
            body(dialog);
            end(dialog, 0);
        });
        run(module, 1);
    }

    static Template fields() {
        Template t;
        t.items = {
            {"TEDIT", "", WS_TABSTOP, 5, 5, 40, 12, 1},
            {"TBUTTON", "Box", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 20, 40, 10, 2},
            {"TEDIT", "", WS_TABSTOP | ES_PASSWORD, 5, 35, 40, 12, 3},
            {"TSTATIC", "minus one", 0, 5, 50, 40, 10, -1},
        };
        return t;
    }
};

TEST_F(ItemsTest, SetDlgItemIntWritesSixteenBitNumbers) {
    struct Case {
        UINT value;
        BOOL is_signed;
        const char* text;
    };
    // Signed values are the low sixteen bits read as two's complement: 65535 - 65536 = -1, and
    // 32768 becomes -32768, while 32767 is the largest that stays positive.
    const Case cases[] = {
        {0, FALSE, "0"},         {15, FALSE, "15"},       {65535, FALSE, "65535"},
        {65535, TRUE, "-1"},     {32768, TRUE, "-32768"}, {32767, TRUE, "32767"},
        {40000, FALSE, "40000"},
    };
    with_dialog(fields(), [&](HWND dialog) {
        for (const Case& c : cases) {
            SetDlgItemInt(dialog, 1, c.value, c.is_signed);
            char text[16] = {};
            GetDlgItemText(dialog, 1, text, sizeof text);
            EXPECT_STREQ(text, c.text) << c.value << (c.is_signed ? " signed" : " unsigned");
        }
    });
}

TEST_F(ItemsTest, GetDlgItemIntReadsByTheWindowsRules) {
    struct Case {
        const char* text;
        BOOL is_signed;
        UINT value;
        BOOL translated;
    };
    // Unsigned text may reach 65535, signed text runs from -32768 to 32767, and a negative result
    // comes back as its sixteen bits, so "-1" gives 65535. Spaces around the number are accepted;
    // a plus sign, a space after the minus or anything after the digits is not. Failure also
    // returns 0, so only the flag tells it from a real zero.
    const Case cases[] = {
        {"15", FALSE, 15, TRUE},
        {"  25", FALSE, 25, TRUE},
        {"25  ", FALSE, 25, TRUE},
        {"007", FALSE, 7, TRUE},
        {"65535", FALSE, 65535, TRUE},
        {"65536", FALSE, 0, FALSE},
        {"-1", FALSE, 0, FALSE},
        {"-1", TRUE, 65535, TRUE},
        {"-32768", TRUE, 32768, TRUE},
        {"-32769", TRUE, 0, FALSE},
        {"32767", TRUE, 32767, TRUE},
        {"32768", TRUE, 0, FALSE},
        {"", FALSE, 0, FALSE},
        {"   ", FALSE, 0, FALSE},
        {"-", TRUE, 0, FALSE},
        {"+5", TRUE, 0, FALSE},
        {"12a", FALSE, 0, FALSE},
        {"1 2", FALSE, 0, FALSE},
        {"99999999999", FALSE, 0, FALSE},
        {"- 5", TRUE, 0, FALSE},
    };
    with_dialog(fields(), [&](HWND dialog) {
        for (const Case& c : cases) {
            SetDlgItemText(dialog, 1, c.text);
            // 99 is neither TRUE nor FALSE, so a call that left the flag unwritten would fail the
            // comparison below.
            BOOL translated = 99;
            EXPECT_EQ(GetDlgItemInt(dialog, 1, &translated, c.is_signed), c.value)
                << '"' << c.text << '"';
            EXPECT_EQ(translated, c.translated) << '"' << c.text << '"';
        }
        SetDlgItemText(dialog, 1, "40");
        EXPECT_EQ(GetDlgItemInt(dialog, 1, nullptr, FALSE), 40u); // no flag asked for
        // Starts as TRUE to show that a missing control makes the call write FALSE.
        BOOL translated = TRUE;
        EXPECT_EQ(GetDlgItemInt(dialog, 99, &translated, FALSE), 0u); // no such control
        EXPECT_FALSE(translated);
    });
}

TEST_F(ItemsTest, TextsChecksAndIds) {
    with_dialog(fields(), [&](HWND dialog) {
        SetDlgItemText(dialog, 1, "abcdef");
        // Filled without a terminator, so the comparison shows that the call wrote one: four bytes
        // hold three characters and the zero.
        char text[4] = {'x', 'x', 'x', 'x'};
        EXPECT_EQ(GetDlgItemText(dialog, 1, text, sizeof text), 3); // cut to the buffer
        EXPECT_STREQ(text, "abc");
        // The buffer still holds "abc" here; a missing control must empty it, not leave the old
        // text.
        EXPECT_EQ(GetDlgItemText(dialog, 99, text, sizeof text), 0);
        EXPECT_STREQ(text, "");

        EXPECT_EQ(IsDlgButtonChecked(dialog, 2), 0u);
        CheckDlgButton(dialog, 2, 1);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 2), 1u);
        // The control keeps the check in its own window word, so asking it directly must agree
        // with IsDlgButtonChecked.
        EXPECT_EQ(SendDlgItemMessage(dialog, 2, BM_GETCHECK, 0, 0), 1);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 99), 0u);

        HWND minus_one = GetDlgItem(dialog, -1);
        ASSERT_NE(minus_one, 0);
        EXPECT_EQ(GetDlgCtrlID(minus_one), -1);
        EXPECT_EQ(GetDlgItem(dialog, 99), 0);
        EXPECT_EQ(GetDlgCtrlID(dialog), 0);
    });
}

TEST_F(ItemsTest, PasswordTextsNeverReachTheTrace) {
    testing_support::TraceCapture trace;
    with_dialog(fields(), [&](HWND dialog) {
        // Calls made here, in a step, are the test's: make them as the program would.
        win16::trace::ProgramScope program;
        SetDlgItemText(dialog, 3, "hunter2");
        SetDlgItemText(dialog, 1, "plain");
        char text[21];
        GetDlgItemText(dialog, 3, text, sizeof text);
        // Only the trace hides the password; the program still gets the real text.
        EXPECT_STREQ(text, "hunter2");
        GetDlgItemText(dialog, 1, text, sizeof text);
        SendDlgItemMessage(dialog, 1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("sent"));
    });
    std::vector<std::string> lines;
    for (const std::string& line : trace.lines())
        if (line.find("DlgItem") != std::string::npos)
            lines.push_back(line);
    // The handle's value is not known in advance, so it is cut from the first line:
    // "SetDlgItemText(" is 15 characters long, and the handle runs from there to the comma.
    std::string d = lines.empty() ? "" : lines[0].substr(15, lines[0].find(',') - 15);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "SetDlgItemText(" + d + ", 3, \"***\")",
                         "SetDlgItemText(" + d + ", 1, \"plain\")",
                         "GetDlgItemText(" + d + ", 3, \"***\", 21) = 7",
                         "GetDlgItemText(" + d + ", 1, \"plain\", 21) = 5",
                         "SendDlgItemMessage(" + d + ", 1, 12, 0, \"sent\") = 1",
                     }));
}

TEST_F(ItemsTest, DialogUnitsComeFromTheTemplateFont) {
    Template with_font;
    Template system;
    // Without DS_SETFONT the dialog has no font of its own, and the measurement below falls back
    // to the system font.
    system.style &= ~static_cast<DWORD>(DS_SETFONT);
    for (const Template* t : {&with_font, &system}) {
        with_dialog(*t, [&](HWND dialog) {
            HFONT font = static_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
            HDC dc = GetDC(dialog);
            HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
            TEXTMETRIC tm;
            GetTextMetrics(dc, &tm);
            const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
            int width = LOWORD(GetTextExtent(dc, letters, 52));
            SelectObject(dc, old);
            ReleaseDC(dialog, dc);
            // 52 letters divided by 26 give twice the average width, and adding 1 before halving
            // rounds up: an extent of 338 gives 13, then 7.
            int bx = (width / 26 + 1) / 2, by = tm.tmHeight;
            if (!font) {
                EXPECT_EQ(GetDialogBaseUnits(), static_cast<DWORD>(MAKELONG(bx, by)));
            }
            // Four horizontal units make one bx and eight vertical units one by, so 44 gives 11 *
            // bx and 24 gives 3 * by, with nothing to round.
            RECT rc{4, 8, 44, 24};
            MapDialogRect(dialog, &rc);
            EXPECT_EQ(rc.left, bx);
            EXPECT_EQ(rc.top, by);
            EXPECT_EQ(rc.right, 11 * bx);
            EXPECT_EQ(rc.bottom, 3 * by);
            // The template's size is the client area's.
            RECT client;
            GetClientRect(dialog, &client);
            // Halves round up. The height shows it: with by = 13, 100 units are 1300 / 8 = 162.5,
            // and (1300 + 4) / 8 gives 163.
            EXPECT_EQ(client.right, (160 * bx + 2) / 4);
            EXPECT_EQ(client.bottom, (100 * by + 4) / 8);
        });
    }
}

} // namespace
} // namespace dialog_test
