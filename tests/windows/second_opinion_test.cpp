// Wine as a second opinion of the layer: the program's four dialogs as
// Wine's user32 makes them from the .scr's templates (the probe's "dialogs"
// lines, in the file that ZORVANE_WINE_DIALOGS names) and as the layer makes
// them from the same templates, control by control: class, style, text and
// rectangle. The two use different base units (Wine's dialog font gives
// 6 x 12, the layer's 7 x 13, as Windows 3.1's bold one did), so rectangles
// are compared in dialog units, each side's pixels taken back through its
// own base units; a unit apart is rounding. Where Win32 parts from Windows
// 3.1, the layer keeps Windows 3.1, and the table below says so.
#include "../win16/dialog_fixture.h"
#include "controls/control_classes.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace dialog_test {
namespace {

constexpr int program_dialogs[] = {2003, 2000, 2001, 2002};

struct Control {
    int id = 0;
    std::string class_name;
    uint32_t style = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // pixels
    std::string text;
};

struct Dialog {
    int base_x = 0, base_y = 0, cx = 0, cy = 0;
    std::vector<Control> controls;
};

// Texts on one line: a line break is written \n.
std::string one_line(const std::string& text) {
    std::string s;
    for (char c : text)
        s += c == '\n' ? std::string("\\n") : std::string(1, c);
    return s;
}

std::map<int, Dialog> read_wine_dialogs(std::istream& in) {
    std::map<int, Dialog> dialogs;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        int n = 0;
        fields >> kind >> n;
        if (kind == "dialog") {
            Dialog& d = dialogs[n];
            fields >> d.base_x >> d.base_y >> d.cx >> d.cy;
        } else if (kind == "control") {
            Control c;
            fields >> c.id >> c.class_name >> std::hex >> c.style >> std::dec >> c.x >> c.y >>
                c.cx >> c.cy;
            std::getline(fields >> std::ws, c.text);
            if (!c.text.empty() && c.text.back() == '\r') // Wine's console ends lines CR LF
                c.text.pop_back();
            dialogs[n].controls.push_back(c);
        }
    }
    return dialogs;
}

INT_PTR CALLBACK QuietProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && wParam == IDCANCEL)
        EndDialog(hwnd, IDCANCEL);
    return msg == WM_INITDIALOG;
}

Dialog describe(HWND dialog) {
    Dialog d;
    RECT base = {0, 0, 4, 8}, client;
    MapDialogRect(dialog, &base);
    GetClientRect(dialog, &client);
    d = {base.right, base.bottom, client.right, client.bottom, {}};
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        Control c;
        c.id = static_cast<int16_t>(GetDlgCtrlID(child));
        c.class_name = win16::window::state().tree.find(child)->window_class->name;
        c.style = static_cast<uint32_t>(GetWindowLong(child, GWL_STYLE));
        RECT rc;
        GetWindowRect(child, &rc);
        POINT at{rc.left, rc.top};
        ScreenToClient(dialog, &at);
        c.x = at.x;
        c.y = at.y;
        c.cx = rc.right - rc.left;
        c.cy = rc.bottom - rc.top;
        char text[512];
        GetWindowText(child, text, sizeof text);
        c.text = one_line(text);
        d.controls.push_back(c);
    }
    return d;
}

// Pixels back in dialog units, through the side's own base units.
int units(int pixels, int base, int per) {
    return static_cast<int>(std::lround(pixels * static_cast<double>(per) / base));
}

bool near(int a, int b) {
    return std::abs(a - b) <= 1;
}

// Where Win32 and Windows 3.1 part; the layer is Windows 3.1's.
struct Parting {
    const char* class_name;
    uint32_t wine_clears; // style bits that Win32 takes away
    bool size_apart;      // the size is not the template's on one side
    const char* why;
};

const Parting partings[] = {
    {"EDIT", WS_BORDER, false,
     "Win32 turns an edit control's WS_BORDER into a 3-D edge (WS_EX_CLIENTEDGE); Windows 3.1 "
     "drew the border that the style asks for"},
    {"STATIC", 0, true,
     "an SS_ICON control of Windows 3.1 takes the icon's size whatever the template says; Win32 "
     "keeps the template's size until an icon is set (the password dialogs set one at once)"},
};

const Parting* parting_of(const Control& c) {
    for (const Parting& p : partings)
        if (c.class_name == p.class_name &&
            (p.wine_clears || (c.class_name == "STATIC" && (c.style & 0x0F) == SS_ICON)))
            return &p;
    return nullptr;
}

class SecondOpinionTest : public DialogTest {};

TEST_F(SecondOpinionTest, TheLayerMakesTheDialogsAsWineDoes) {
    const char* path = std::getenv("ZORVANE_WINE_DIALOGS");
    ASSERT_TRUE(path) << "ZORVANE_WINE_DIALOGS names the probe's lines";
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    std::map<int, Dialog> wine = read_wine_dialogs(file);

    win16::controls::register_control_classes();
    HINSTANCE program = testing_support::program_instance();
    for (int n : program_dialogs) {
        SCOPED_TRACE("dialog " + std::to_string(n));
        ASSERT_TRUE(wine.count(n));
        const Dialog& theirs = wine[n];
        Dialog ours;
        host.then([&] {
            ours = describe(GetActiveWindow());
            PostMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
        });
        ASSERT_EQ(DialogBox(program, MAKEINTRESOURCE(n), 0, QuietProc), IDCANCEL);

        EXPECT_TRUE(near(units(ours.cx, ours.base_x, 4), units(theirs.cx, theirs.base_x, 4)));
        EXPECT_TRUE(near(units(ours.cy, ours.base_y, 8), units(theirs.cy, theirs.base_y, 8)));
        ASSERT_EQ(ours.controls.size(), theirs.controls.size());
        for (size_t i = 0; i < ours.controls.size(); ++i) {
            const Control& a = ours.controls[i];
            const Control& b = theirs.controls[i];
            SCOPED_TRACE("control " + std::to_string(a.id) + " " + a.class_name);
            EXPECT_EQ(a.id, b.id);
            EXPECT_EQ(a.class_name, b.class_name);
            EXPECT_EQ(a.text, b.text);
            const Parting* parting = parting_of(a);
            uint32_t cleared = parting ? parting->wine_clears : 0;
            EXPECT_EQ(a.style & ~cleared, b.style) << std::hex << a.style << " " << b.style;
            if (cleared) {
                EXPECT_EQ(a.style & cleared, cleared) << parting->why;
            }
            EXPECT_TRUE(near(units(a.x, ours.base_x, 4), units(b.x, theirs.base_x, 4)));
            EXPECT_TRUE(near(units(a.y, ours.base_y, 8), units(b.y, theirs.base_y, 8)));
            if (parting && parting->size_apart)
                continue;
            EXPECT_TRUE(near(units(a.cx, ours.base_x, 4), units(b.cx, theirs.base_x, 4)))
                << a.cx << " " << b.cx;
            EXPECT_TRUE(near(units(a.cy, ours.base_y, 8), units(b.cy, theirs.base_y, 8)))
                << a.cy << " " << b.cy;
        }
    }
}

} // namespace
} // namespace dialog_test
