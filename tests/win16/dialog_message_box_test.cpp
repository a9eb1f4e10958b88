// MessageBox: its keys, its buttons, its owner, and how it is laid out.
#include "controls/button.h"
#include "dialog_fixture.h"
#include "host/headless/png_writer.h"

namespace dialog_test {
namespace {

class MessageBoxTest : public DialogTest {
  protected:
    MessageBoxTest() { win16::controls::register_button_class(); }

    // The box is the active window while it runs.
    static HWND box() { return GetActiveWindow(); }

    static std::vector<HWND> buttons() {
        std::vector<HWND> out;
        for (HWND h = GetWindow(box(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            out.push_back(h);
        return out;
    }

    void shoot(const char* name) {
        std::string error;
        EXPECT_TRUE(
            win16::write_png(host.screen(), std::string(ZORVANE_BINARY_DIR) + "/" + name, error))
            << error;
    }
};

TEST_F(MessageBoxTest, EnterEscapeAndSpaceEndAnOkBoxWithIdOk) {
    HWND owner = owner_window();
    for (uint16_t vk : {VK_RETURN, VK_ESCAPE, VK_SPACE}) {
        host.then([&] {
            EXPECT_FALSE(IsWindowEnabled(owner));
            host.key(vk, 0, vk == VK_SPACE ? " " : "");
        });
        EXPECT_EQ(MessageBox(owner, "Text", "Caption", MB_OK | MB_ICONHAND), IDOK) << vk;
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetActiveWindow(), owner);
    }
}

// On a screen of two monitors, a box centred on the screen comes out
// centred on the one where dialogs land.
TEST_F(MessageBoxTest, LandsOnTheDialogMonitor) {
    host.set_dialog_area({320, 0, 640, 480});
    RECT rc{};
    host.then([&] {
        GetWindowRect(box(), &rc);
        host.key(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(owner_window(), "Text", "Caption", MB_OK), IDOK);
    EXPECT_GE(rc.left, 320);
    EXPECT_LE(rc.right, 640);
    EXPECT_EQ((rc.left + rc.right) / 2, 480);
}

TEST_F(MessageBoxTest, TheButtonsOfEachTypeAndWhatEscapeGives) {
    struct Case {
        UINT type;
        std::vector<std::string> labels;
        std::function<void(StepHost&)> keys;
        INT result;
    };
    const Case cases[] = {
        {MB_OKCANCEL, {"OK", "Cancel"}, [](StepHost& h) { h.key(VK_ESCAPE); }, IDCANCEL},
        {MB_OKCANCEL, {"OK", "Cancel"}, [](StepHost& h) { h.key(VK_RETURN); }, IDOK},
        // No Cancel: Escape and Alt+F4 do nothing; a letter presses its button.
        {MB_YESNO,
         {"&Yes", "&No"},
         [](StepHost& h) {
             h.key(VK_ESCAPE);
             h.key(VK_F4, HostEvent::Alt);
             h.type('n');
         },
         IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON2,
         {"&Yes", "&No", "Cancel"},
         [](StepHost& h) { h.key(VK_RETURN); },
         IDNO},
        {MB_RETRYCANCEL, {"&Retry", "Cancel"}, [](StepHost& h) { h.key(VK_ESCAPE); }, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
         {"&Abort", "&Retry", "&Ignore"},
         [](StepHost& h) { h.key(VK_SPACE, 0, " "); },
         IDIGNORE},
    };
    for (const Case& c : cases) {
        host.then([&] {
            std::vector<std::string> labels;
            for (HWND b : buttons()) {
                char text[16];
                GetWindowText(b, text, sizeof text);
                labels.push_back(text);
            }
            EXPECT_EQ(labels, c.labels);
            c.keys(host);
        });
        EXPECT_EQ(MessageBox(0, "Question?", "Caption", c.type), c.result) << c.type;
    }
}

TEST_F(MessageBoxTest, TheBoxIsCentredAroundItsIconTextAndButtons) {
    host.then([&] {
        RECT rc;
        GetWindowRect(box(), &rc);
        EXPECT_NEAR((rc.left + rc.right) / 2, 320, 1);
        EXPECT_NEAR((rc.top + rc.bottom) / 2, 240, 1);
        char caption[16];
        GetWindowText(box(), caption, sizeof caption);
        EXPECT_STREQ(caption, "Error"); // for a NULL caption

        // The stop icon is there, red, at the top left of the client area.
        POINT origin{0, 0};
        ClientToScreen(box(), &origin);
        int red = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (host.screen().pixel(origin.x + x, origin.y + y) == 0x00FF0000u)
                    ++red;
        EXPECT_GT(red, 100);

        // The OK button is in the middle, below the text.
        std::vector<HWND> b = buttons();
        ASSERT_EQ(b.size(), 1u);
        RECT button, client;
        GetWindowRect(b[0], &button);
        GetClientRect(box(), &client);
        EXPECT_NEAR((button.left + button.right) / 2 - origin.x, client.right / 2, 1);
        EXPECT_GT(button.top - origin.y, 3 * 16); // three lines of text above it
        shoot("dialog_message_box.png");
        host.key(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(0, "Not enough memory to start Help.\n\nQuit one or more applications.",
                         nullptr, MB_OK | MB_ICONHAND),
              IDOK);

    // A long line wraps at two thirds of the screen's width.
    host.then([&] {
        RECT rc;
        GetWindowRect(box(), &rc);
        EXPECT_LE(rc.right - rc.left, 640 * 2 / 3 + 80);
        shoot("dialog_message_box_long.png");
        host.key(VK_RETURN);
    });
    std::string long_text;
    for (int i = 0; i < 40; ++i)
        long_text += "word ";
    EXPECT_EQ(MessageBox(0, long_text.c_str(), "Long", MB_OK | MB_ICONEXCLAMATION), IDOK);
}

// A text or caption too large for the screen is cut off at its edges: the
// box stays on the screen with its button where a click reaches it.
TEST_F(MessageBoxTest, AHugeTextOrCaptionKeepsTheBoxAndItsButtonOnTheScreen) {
    std::string word(1 << 20, 'm');
    std::string lines;
    for (int i = 0; i < 20000; ++i)
        lines += "line\n";
    struct Case {
        const std::string& text;
        const char* caption;
    };
    std::string long_caption(100000, 'C');
    const Case cases[] = {{word, "Word"}, {lines, "Lines"}, {lines, long_caption.c_str()}};
    for (const Case& c : cases) {
        host.then([&] {
            RECT rc, button;
            GetWindowRect(box(), &rc);
            EXPECT_GE(rc.left, 0);
            EXPECT_GE(rc.top, 0);
            EXPECT_LE(rc.right, 640);
            EXPECT_LE(rc.bottom, 480);
            std::vector<HWND> b = buttons();
            ASSERT_EQ(b.size(), 1u);
            GetWindowRect(b[0], &button);
            EXPECT_GT(button.top, rc.top);
            EXPECT_LT(button.bottom, rc.bottom);
            EXPECT_EQ(GetWindowTextLength(box()),
                      static_cast<INT>(std::min<size_t>(std::strlen(c.caption), 32766)));
            host.click((button.left + button.right) / 2, (button.top + button.bottom) / 2);
        });
        EXPECT_EQ(MessageBox(0, c.text.c_str(), c.caption, MB_OK), IDOK) << c.caption;
    }
}

} // namespace
} // namespace dialog_test
