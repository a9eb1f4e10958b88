// The probe: drives zorvane.scr under Wine as Windows does, through its
// command lines, and looks at what it does through the Win32 API: its
// windows, its dialogs' controls, the per-user settings file and the
// screen's pixels. It posts commands and keys to the saver's windows rather
// than typing them, since with no window manager a window of another
// process takes no keys before a click.
//
//   probe SCENARIO PATH-OF-ZORVANE.SCR
//
// Its status is the number of failed checks; each check is printed.
#include "probe_support.h"

#include "res/resource.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace probe;

namespace {

constexpr wchar_t saver_class[] = L"WindowsScreenSaverClass";
constexpr wchar_t dialog_class[] = L"#32770";
constexpr wchar_t help_class[] = L"QuiveraHelp";
constexpr COLORREF line_colours[3] = {RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)};
constexpr int start_ms = 10000; // a start under Wine, the first in a prefix above all
constexpr int end_ms = 5000;

void write_lines(const wchar_t* clear_screen, const wchar_t* sound = L"0") {
    write_settings({{L"Line1", L"40"},
                    {L"Line2", L"40"},
                    {L"Line3", L"40"},
                    {L"Colour1", L"255 255 0"},
                    {L"Colour2", L"0 255 255"},
                    {L"Colour3", L"255 0 255"},
                    {L"Sound", sound},
                    {L"ClearScreen", clear_screen},
                    {L"PWProtected", L"0"}});
}

std::wstring decimal(HWND hwnd) {
    return std::to_wstring(reinterpret_cast<UINT_PTR>(hwnd));
}

void post_command(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void press_key(HWND hwnd, UINT key) {
    PostMessageW(hwnd, WM_KEYDOWN, key, 1);
    PostMessageW(hwnd, WM_KEYUP, key, 0xC0000001);
}

bool lines_drawn(const Shot& shot) {
    bool all = true;
    for (COLORREF colour : line_colours)
        all = all && shot.count(colour) > 40;
    return all;
}

// /s: the lines over the whole screen, moving; one saver at a time; a key ends it.
void scenario_run(const std::wstring& scr) {
    write_lines(L"1");
    Saver saver(scr, L"/s");
    HWND window = wait_top_window(saver.pid(), saver_class, L"", start_ms);
    if (!check(window != nullptr, "/s shows the saver window"))
        return;
    RECT rc;
    GetWindowRect(window, &rc);
    check(rc.left == GetSystemMetrics(SM_XVIRTUALSCREEN) &&
              rc.top == GetSystemMetrics(SM_YVIRTUALSCREEN) &&
              rc.right - rc.left == GetSystemMetrics(SM_CXVIRTUALSCREEN) &&
              rc.bottom - rc.top == GetSystemMetrics(SM_CYVIRTUALSCREEN),
          "the saver window covers the virtual screen");
    check((GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, "it is topmost");

    wait_until([] { return false; }, 600);
    Shot first = take_shot();
    wait_until([] { return false; }, 300);
    Shot second = take_shot();
    check(lines_drawn(first) && lines_drawn(second), "the three lines show in their colours");
    check(first.differing(second) > 100, "the lines move from frame to frame");
    size_t black = second.count(RGB(0, 0, 0));
    size_t lines = 0;
    for (COLORREF colour : line_colours)
        lines += second.count(colour);
    check(black + lines == second.pixels.size(), "with Clear Screen the rest is black");

    Saver another(scr, L"/s");
    check(another.wait_exit(end_ms) == 0, "a second /s ends at once with 0");
    check(top_windows(another.pid()).empty(), "and shows no window");
    check(saver.running(), "the first saver runs on");

    press_key(window, VK_SPACE);
    check(saver.wait_exit(end_ms) == 0, "a key ends the saver with 0");
}

// /s without Clear Screen: the desktop as it was shows under the lines
// (with the wall sounds on, played or not as Wine's sound allows).
void scenario_desktop(const std::wstring& scr) {
    write_lines(L"0", L"1");
    const COLORREF desktop = RGB(0, 128, 0);
    HWND backdrop =
        make_window(L"backdrop", WS_POPUP, GetSystemMetrics(SM_XVIRTUALSCREEN),
                    GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    GetSystemMetrics(SM_CYVIRTUALSCREEN), desktop);
    size_t before = take_shot().count(desktop);
    Saver saver(scr, L"/s");
    HWND window = wait_top_window(saver.pid(), saver_class, L"", start_ms);
    if (!check(window != nullptr, "/s shows the saver window"))
        return;
    wait_until([] { return false; }, 600);
    Shot shot = take_shot();
    check(lines_drawn(shot), "the lines show");
    check(shot.count(desktop) > before / 2, "over the desktop as it was");
    press_key(window, VK_ESCAPE);
    check(saver.wait_exit(end_ms) == 0, "a key ends the saver with 0");
    DestroyWindow(backdrop);
}

std::vector<HWND> saver_children(HWND parent) {
    std::vector<HWND> found;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (class_name(child) == saver_class)
            found.push_back(child);
    return found;
}

// /p HWND: a child over the window's client area, no window of its own, a
// second one beside it, and both gone with the window.
void scenario_preview(const std::wstring& scr) {
    write_lines(L"0");
    HWND parent =
        make_window(L"Display Settings", WS_OVERLAPPEDWINDOW, 40, 40, 360, 300, RGB(128, 128, 128));
    Saver first(scr, L"/p " + decimal(parent));
    bool made = wait_until([&] { return saver_children(parent).size() == 1; }, start_ms);
    if (!check(made, "/p makes a child window in the window given"))
        return;
    HWND child = saver_children(parent)[0];
    check(belongs_to(child, first.pid()), "the child is the preview's");
    RECT client, child_rc;
    GetClientRect(parent, &client);
    GetClientRect(child, &child_rc);
    check(child_rc.right == client.right && child_rc.bottom == client.bottom,
          "it covers the client area");
    wait_until([] { return false; }, 500);
    check(top_windows(first.pid()).empty(), "the preview shows no window of its own");

    Saver second(scr, L"/P:" + decimal(parent));
    check(wait_until([&] { return saver_children(parent).size() == 2; }, start_ms),
          "a second preview is not refused");
    check(first.running() && second.running(), "both run");

    DestroyWindow(parent);
    check(first.wait_exit(end_ms) == 0 && second.wait_exit(end_ms) == 0,
          "both end with 0 when the window goes");

    Saver nowhere(scr, L"/p 0");
    check(nowhere.wait_exit(end_ms) == 2, "/p with no window ends with 2");
    check(top_windows(nowhere.pid()).empty(), "and never opens setup");
}

// /c:HWND: setup owned by that window; OK writes the per-user file, Cancel nothing.
void scenario_setup(const std::wstring& scr) {
    remove_settings();
    HWND owner =
        make_window(L"Display Settings", WS_OVERLAPPEDWINDOW, 40, 40, 400, 300, RGB(128, 128, 128));
    {
        Saver setup(scr, L"/c:" + decimal(owner));
        HWND dialog = wait_top_window(setup.pid(), dialog_class, L"Quivera Setup", start_ms);
        if (!check(dialog != nullptr, "/c:HWND opens the setup dialog"))
            return;
        check(GetWindow(dialog, GW_OWNER) == owner, "owned by that window");
        post_command(dialog, IDCANCEL);
        check(setup.wait_exit(end_ms) == 1, "Cancel ends setup with 1");
        check(!settings_exist(), "and writes nothing");
    }
    {
        Saver setup(scr, L"/c");
        HWND dialog = wait_top_window(setup.pid(), dialog_class, L"Quivera Setup", start_ms);
        if (!check(dialog != nullptr, "/c opens the setup dialog"))
            return;
        // Line 1's spin a step up, Sound on: WM_VSCROLL carries the scroll
        // bar in lParam on Win32, and the dialog must find it there.
        HWND spin = GetDlgItem(dialog, IDC_LINE1_SPIN);
        PostMessageW(dialog, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), reinterpret_cast<LPARAM>(spin));
        PostMessageW(GetDlgItem(dialog, IDC_SOUND), BM_SETCHECK, BST_CHECKED, 0);
        wait_until([&] { return window_text(GetDlgItem(dialog, IDC_LINE1_COUNT)) == L"16"; },
                   end_ms);
        check(window_text(GetDlgItem(dialog, IDC_LINE1_COUNT)) == L"16",
              "the spin steps the count");
        post_command(dialog, IDOK);
        check(setup.wait_exit(end_ms) == 1, "OK ends setup with 1");
        check(read_setting(saver_section, L"Line1") == L"16" &&
                  read_setting(saver_section, L"Line2") == L"15" &&
                  read_setting(saver_section, L"Colour3") == L"255 255 255" &&
                  read_setting(saver_section, L"Sound") == L"1" &&
                  read_setting(saver_section, L"ClearScreen") == L"0" &&
                  read_setting(saver_section, L"PWProtected") == L"0",
              "OK writes every setting to %APPDATA%\\Quivera\\control.ini");
    }
    DestroyWindow(owner);
}

HWND wait_prompt(const Saver& saver, bool with_field) {
    HWND found = nullptr;
    wait_until(
        [&] {
            for (HWND hwnd : top_windows(saver.pid()))
                if (class_name(hwnd) == dialog_class && window_text(hwnd) == L"Quivera" &&
                    (GetDlgItem(hwnd, IDC_PASSWORD_FIELD) != nullptr) == with_field)
                    found = hwnd;
            return found != nullptr;
        },
        start_ms);
    return found;
}

// /a HWND sets the password; the running saver then asks for it.
void scenario_password(const std::wstring& scr) {
    remove_settings();
    HWND owner =
        make_window(L"Display Settings", WS_OVERLAPPEDWINDOW, 40, 40, 400, 300, RGB(128, 128, 128));
    {
        Saver change(scr, L"/a " + decimal(owner));
        HWND dialog = wait_top_window(change.pid(), dialog_class, L"Change Password", start_ms);
        if (!check(dialog != nullptr, "/a HWND opens the change-password dialog"))
            return;
        check(GetWindow(dialog, GW_OWNER) == owner, "owned by that window");
        check(!IsWindowEnabled(GetDlgItem(dialog, IDOK)), "OK waits for a new password");
        // Each text sends EN_CHANGE, whose code rides in wParam's high word.
        SendMessageW(GetDlgItem(dialog, IDC_NEW_FIELD), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(L"secret"));
        SendMessageW(GetDlgItem(dialog, IDC_RETYPE_FIELD), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(L"secret"));
        check(IsWindowEnabled(GetDlgItem(dialog, IDOK)), "a new password enables OK");
        post_command(dialog, IDOK);
        change.wait_exit(end_ms);
        check(read_setting(L"ScreenSaver", L"Password") == L"SECREQ",
              "the password is stored encoded, as on Linux");
    }
    DestroyWindow(owner);

    write_lines(L"1");
    write_settings({{L"PWProtected", L"1"}});
    Saver saver(scr, L"/s");
    HWND window = wait_top_window(saver.pid(), saver_class, L"", start_ms);
    if (!check(window != nullptr, "/s shows the saver window"))
        return;
    press_key(window, VK_SPACE);
    HWND prompt = wait_prompt(saver, true);
    if (!check(prompt != nullptr, "a key shows the password prompt"))
        return;
    SendMessageW(GetDlgItem(prompt, IDC_PASSWORD_FIELD), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"wrong"));
    post_command(prompt, IDOK);
    HWND notice = wait_prompt(saver, false);
    check(notice != nullptr, "a wrong password shows the notice");
    if (notice)
        post_command(notice, IDOK);
    check(wait_until([&] { return !IsWindow(prompt); }, end_ms), "the prompt goes with the notice");
    check(saver.running(), "and the saver runs on");

    press_key(window, VK_SPACE);
    prompt = wait_prompt(saver, true);
    if (!check(prompt != nullptr, "the next key asks again"))
        return;
    SendMessageW(GetDlgItem(prompt, IDC_PASSWORD_FIELD), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"SeCrEt"));
    post_command(prompt, IDOK);
    check(saver.wait_exit(end_ms) == 0, "the right password ends the saver with 0");
}

bool help_shows(const Saver& saver, const std::wstring& title, const std::wstring& text) {
    HWND help = wait_top_window(saver.pid(), help_class, title, start_ms);
    bool shown = false;
    if (help)
        wait_until(
            [&] { return window_text(GetDlgItem(help, 2)).find(text) != std::wstring::npos; },
            end_ms);
    if (help)
        shown = window_text(GetDlgItem(help, 2)).find(text) != std::wstring::npos;
    return shown;
}

// F1 and the Help buttons open the help files that the .scr carries.
void scenario_help(const std::wstring& scr) {
    remove_settings();
    {
        Saver setup(scr, L"/c");
        HWND dialog = wait_top_window(setup.pid(), dialog_class, L"Quivera Setup", start_ms);
        if (!check(dialog != nullptr, "/c opens the setup dialog"))
            return;
        press_key(GetDlgItem(dialog, IDC_SOUND), VK_F1);
        check(help_shows(setup, L"Quivera Help", L"Quivera Help"),
              "F1 in setup shows the saver's help at its index");
        SendMessageW(wait_top_window(setup.pid(), help_class, L"", end_ms), WM_CLOSE, 0, 0);
        check(wait_top_window(setup.pid(), help_class, L"", 200) == nullptr, "help closes");
        post_command(dialog, IDC_SETUP_HELP);
        check(help_shows(setup, L"Quivera Help", L"Quivera Help"),
              "the Help button shows it again");
        post_command(dialog, IDCANCEL);
        setup.wait_exit(end_ms);
    }
    {
        Saver change(scr, L"/a 0");
        HWND dialog = wait_top_window(change.pid(), dialog_class, L"Change Password", start_ms);
        if (!check(dialog != nullptr, "/a opens the change-password dialog"))
            return;
        press_key(GetDlgItem(dialog, IDC_NEW_FIELD), VK_F1);
        check(help_shows(change, L"Control Panel Help", L"Screen-Saver Password"),
              "F1 in it shows the password topic of control.hlp");
        post_command(dialog, IDCANCEL);
        check(change.wait_exit(end_ms) == 1, "Cancel ends it");
    }
}

// The room a control's text needs, in the dialog's font (made here anew
// from the template's face and size: a font of another process is not
// this one's to use).
class TextMeasure {
  public:
    explicit TextMeasure(const wchar_t* face) {
        dc_ = GetDC(nullptr);
        font_ = CreateFontW(-MulDiv(8, GetDeviceCaps(dc_, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0,
                            0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
        old_ = SelectObject(dc_, font_);
    }
    ~TextMeasure() {
        SelectObject(dc_, old_);
        DeleteObject(font_);
        ReleaseDC(nullptr, dc_);
    }
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // Whether the text shows whole in a box of that width and height,
    // broken into lines when `wrap`.
    bool fits(const std::wstring& text, int width, int height, bool wrap) const {
        RECT rc = {0, 0, width, 0};
        DrawTextW(dc_, text.c_str(), -1, &rc, DT_CALCRECT | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
        return rc.right <= width && rc.bottom <= height;
    }

  private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

// Every text of the dialog in the room that its control gives it.
void check_texts(HWND dialog, const wchar_t* face, const std::string& name) {
    TextMeasure measure(face);
    for (HWND control = GetWindow(dialog, GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT)) {
        std::wstring kind = class_name(control);
        std::wstring text = window_text(control);
        if (text.empty() || (kind != L"Button" && kind != L"Static"))
            continue;
        RECT rc;
        GetClientRect(control, &rc);
        LONG type = GetWindowLongW(control, GWL_STYLE) & 0x0F;
        int width = rc.right, height = rc.bottom;
        bool wrap = false;
        if (kind == L"Button" && (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX))
            width -= GetSystemMetrics(SM_CXMENUCHECK) + 4;
        else if (kind == L"Button")
            width -= type == BS_GROUPBOX ? 12 : 6;
        else
            wrap = true;
        std::string narrow(text.begin(), text.end());
        check(measure.fits(text, width, height, wrap), name + ": \"" + narrow + "\" shows whole");
    }
}

// Every text of setup and of the change-password dialog shows whole.
void scenario_layout(const std::wstring& scr) {
    remove_settings();
    {
        Saver setup(scr, L"/c");
        HWND dialog = wait_top_window(setup.pid(), dialog_class, L"Quivera Setup", start_ms);
        if (!check(dialog != nullptr, "/c opens the setup dialog"))
            return;
        check_texts(dialog, L"Helv", "setup");
        post_command(dialog, IDCANCEL);
        setup.wait_exit(end_ms);
    }
    Saver change(scr, L"/a 0");
    HWND dialog = wait_top_window(change.pid(), dialog_class, L"Change Password", start_ms);
    if (!check(dialog != nullptr, "/a opens the change-password dialog"))
        return;
    check_texts(dialog, L"MS Sans Serif", "change password");
    post_command(dialog, IDCANCEL);
    change.wait_exit(end_ms);
}

INT_PTR CALLBACK quiet_dialog(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// The text on one line: a line break is written \n.
std::string one_line(const std::wstring& text) {
    std::string s;
    for (wchar_t c : text)
        s +=
            c == L'\n' ? std::string("\\n") : std::string(1, c < 0x80 ? static_cast<char>(c) : '?');
    return s;
}

// The program's four dialogs as Wine's user32 makes them from the .scr's
// templates, one line a control: its id, class, style, rectangle in the
// dialog's client area (pixels) and text; the dialog's line first, with its
// base units and client size. The Linux side makes the same lines from the
// layer and compares them (tests/windows/second_opinion_test.cpp).
void scenario_dialogs(const std::wstring& scr) {
    HMODULE module = LoadLibraryExW(scr.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        check(false, "the .scr loads as a data file");
        return;
    }
    for (int n : {2003, 2000, 2001, 2002}) {
        HWND dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(n), nullptr, quiet_dialog, 0);
        if (!check(dialog != nullptr, "dialog " + std::to_string(n) + " is made"))
            continue;
        RECT base = {0, 0, 4, 8}, client;
        MapDialogRect(dialog, &base);
        GetClientRect(dialog, &client);
        std::printf("dialog %d %ld %ld %ld %ld\n", n, base.right, base.bottom, client.right,
                    client.bottom);
        for (HWND control = GetWindow(dialog, GW_CHILD); control;
             control = GetWindow(control, GW_HWNDNEXT)) {
            RECT rc;
            GetWindowRect(control, &rc);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
            std::wstring kind = class_name(control);
            for (wchar_t& c : kind)
                c = static_cast<wchar_t>(towupper(c));
            std::printf("control %d %d %s %08lX %ld %ld %ld %ld %s\n", n,
                        static_cast<short>(GetDlgCtrlID(control)), one_line(kind).c_str(),
                        static_cast<unsigned long>(GetWindowLongW(control, GWL_STYLE)), rc.left,
                        rc.top, rc.right - rc.left, rc.bottom - rc.top,
                        one_line(window_text(control)).c_str());
        }
        DestroyWindow(dialog);
    }
    FreeLibrary(module);
}

// What the .scr carries: its name for Windows' list, its version, its
// icon, the four wall sounds (whole RIFF WAVE images) and the help files.
void scenario_resources(const std::wstring& scr) {
    HMODULE module = LoadLibraryExW(scr.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!check(module != nullptr, "the .scr loads as a data file"))
        return;
    wchar_t name[64] = L"";
    LoadStringW(module, 1, name, 64);
    check(std::wstring(name) == L"Quivera", "string 1, the name Windows lists, is Quivera");
    check(FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16)) != nullptr,
          "it has a version resource");
    check(FindResourceW(module, MAKEINTRESOURCEW(ID_APP_ICON), MAKEINTRESOURCEW(14)) != nullptr,
          "and its icon group");
    const wchar_t* waves[] = {L"LWAVE", L"RWAVE", L"TWAVE", L"BWAVE"};
    for (const wchar_t* type : waves) {
        HRSRC found = FindResourceW(module, L"Sound", type);
        const char* image =
            found ? static_cast<const char*>(LockResource(LoadResource(module, found))) : nullptr;
        bool whole = image && SizeofResource(module, found) > 44 &&
                     std::memcmp(image, "RIFF", 4) == 0 && std::memcmp(image + 8, "WAVE", 4) == 0;
        std::wstring w(type);
        check(whole, "the wall sound " + std::string(w.begin(), w.end()) + " is a RIFF WAVE image");
    }
    for (const wchar_t* help : {L"ZORVANE.HLP", L"CONTROL.HLP"}) {
        std::wstring w(help);
        check(FindResourceW(module, help, L"HELPFILE") != nullptr,
              "it carries " + std::string(w.begin(), w.end()));
    }
    FreeLibrary(module);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(
            stderr,
            "usage: probe run|desktop|preview|setup|password|help|layout|dialogs|resources SCR\n");
        return 100;
    }
    std::wstring scenario = argv[1];
    std::wstring scr = argv[2];
    if (scenario == L"run")
        scenario_run(scr);
    else if (scenario == L"desktop")
        scenario_desktop(scr);
    else if (scenario == L"preview")
        scenario_preview(scr);
    else if (scenario == L"setup")
        scenario_setup(scr);
    else if (scenario == L"password")
        scenario_password(scr);
    else if (scenario == L"help")
        scenario_help(scr);
    else if (scenario == L"layout")
        scenario_layout(scr);
    else if (scenario == L"dialogs")
        scenario_dialogs(scr);
    else if (scenario == L"resources")
        scenario_resources(scr);
    else
        return 100;
    return failures();
}
