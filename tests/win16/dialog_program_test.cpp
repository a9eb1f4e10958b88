// The program's four dialogs built by the dialog manager with the real
// controls: every control where its template puts it, and screenshots
// through the headless host.
#include "controls/control_classes.h"
#include "dialog_fixture.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "resources/dialog_template.h"

#include <filesystem>

namespace dialog_test {
namespace {

constexpr int program_dialogs[] = {2003, 2000, 2001, 2002};

// Returns FALSE for everything; ends on IDOK and IDCANCEL.
BOOL CALLBACK DoNothingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL))
        EndDialog(hwnd, static_cast<INT>(wParam));
    return FALSE;
}

// The base units of the dialog's font, measured here: the average width of
// the letters, rounded as Windows rounds it, and the height.
win16::Size measured_base_units(HWND dialog) {
    auto font = static_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    int width =
        LOWORD(GetTextExtent(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52));
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    return {(width / 26 + 1) / 2, tm.tmHeight};
}

int to_pixels(int units, int base, int per) {
    return (units * base + per / 2) / per;
}

class ProgramDialogsTest : public DialogTest {};

TEST_F(ProgramDialogsTest, EveryControlLiesWhereItsTemplatePutsIt) {
    win16::controls::register_control_classes();
    HINSTANCE program = testing_support::program_instance();
    for (int n : program_dialogs) {
        std::optional<win16::resources::DialogTemplate> t =
            win16::resources::find_dialog(program, MAKEINTRESOURCE(n));
        ASSERT_TRUE(t) << n;
        handler() = {};
        host.then([&] {
            HWND dialog = GetActiveWindow();
            win16::Size base = measured_base_units(dialog);
            EXPECT_GT(base.width, 3) << n;
            RECT client;
            GetClientRect(dialog, &client);
            EXPECT_EQ(client.right, to_pixels(t->cx, base.width, 4)) << n;
            EXPECT_EQ(client.bottom, to_pixels(t->cy, base.height, 8)) << n;
            HWND control = GetWindow(dialog, GW_CHILD);
            for (const win16::resources::DialogItem& item : t->items) {
                ASSERT_NE(control, 0) << n;
                EXPECT_EQ(static_cast<int16_t>(GetDlgCtrlID(control)), item.id) << n;
                RECT rc;
                GetWindowRect(control, &rc);
                POINT at{rc.left, rc.top};
                ScreenToClient(dialog, &at);
                std::string what = std::to_string(n) + " control " + std::to_string(item.id);
                EXPECT_EQ(at.x, to_pixels(item.x, base.width, 4)) << what;
                EXPECT_EQ(at.y, to_pixels(item.y, base.height, 8)) << what;
                // An icon is as big as the icon, a combo box as high as its closed box.
                bool icon = item.class_name == "STATIC" && (item.style & 0x0F) == SS_ICON;
                if (!icon) {
                    EXPECT_EQ(rc.right - rc.left, to_pixels(item.cx, base.width, 4)) << what;
                }
                if (!icon && item.class_name != "COMBOBOX") {
                    EXPECT_EQ(rc.bottom - rc.top, to_pixels(item.cy, base.height, 8)) << what;
                }
                control = GetWindow(control, GW_HWNDNEXT);
            }
            EXPECT_EQ(control, 0) << n;
            PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(DialogBox(program, MAKEINTRESOURCE(n), 0, DoNothingProc), IDCANCEL) << n;
    }
}

// Screenshots of the four dialogs, as the headless host takes them while
// the dialog waits for input; Escape ends each one.
TEST(ProgramDialogScreenshots, TheHeadlessHostShowsEachDialog) {
    std::string dir = std::string(ZORVANE_BINARY_DIR) + "/dialog_screenshots";
    std::filesystem::create_directories(dir);
    std::string script;
    for (int n : program_dialogs) {
        std::string file = dir + "/dialog_" + std::to_string(n) + ".png";
        std::filesystem::remove(file);
        script += "wait 100\nshot " + file + "\nkey Escape\n";
    }
    win16::Size screen{640, 480};
    win16::HeadlessHost host(screen, win16::parse_script(script, "dialogs", screen), 0);
    win16::window::Session session(host);
    win16::controls::register_control_classes();
    HINSTANCE program = testing_support::program_instance();
    for (int n : program_dialogs) {
        EXPECT_EQ(DialogBox(program, MAKEINTRESOURCE(n), 0, DoNothingProc), IDCANCEL) << n;
        EXPECT_TRUE(std::filesystem::exists(dir + "/dialog_" + std::to_string(n) + ".png")) << n;
    }
}

} // namespace
} // namespace dialog_test
