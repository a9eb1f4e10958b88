// The start-up code on Windows: the command lines that Windows gives a
// screen saver beyond the program's own are carried out here, over the
// program's own procedures; every other line goes to WinMain as it came.
#include "res/resource.h"
#include "settings/settings.h"
#include "shell/entry.h"
#include "shell/exports.h"
#include "win32/dialog/dialog_units.h"
#include "win32/run/preview.h"
#include "win32/run/run_start.h"
#include "win32/startup/command_line.h"
#include "win32/startup/program_session.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace {

// The text after the program's name, as Windows 3.1 passed it.
std::wstring command_tail() {
    const wchar_t* s = GetCommandLineW();
    bool quoted = false;
    for (; *s && (quoted || (*s != L' ' && *s != L'\t')); ++s)
        if (*s == L'"')
            quoted = !quoted;
    while (*s == L' ' || *s == L'\t')
        ++s;
    return s;
}

std::string ansi(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(narrow.size() - 1);
    return narrow;
}

// A window that the line names, if it is one.
HWND named_window(uint64_t value) {
    HWND hwnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(value));
    return value && IsWindow(hwnd) ? hwnd : nullptr;
}

int run_dialog(HINSTANCE instance, int dialog, HWND owner, DLGPROC procedure) {
    win32::ProgramSession session(instance);
    LoadStringResources();
    DialogBox(instance, MAKEINTRESOURCE(dialog), owner, procedure);
    return 1;
}

int run_program(HINSTANCE instance, const std::wstring& tail, int show) {
    std::string line = ansi(tail);
    if (!win32::is_run_line(tail))
        return WinMain(instance, nullptr, line.data(), show);
    win32::RunStart start;
    return WinMain(instance, start.previous_instance(instance), line.data(), show);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
    // The saver's pixels are the screen's, on every monitor and at any scale.
    SetProcessDPIAware();
    win32::DialogUnits dialog_units;
    std::wstring tail = command_tail();
    win32::SaverCommand command = win32::parse_saver_command(tail);
    switch (command.kind) {
    case win32::SaverCommand::Kind::Preview: {
        win32::ProgramSession session(instance);
        return win32::run_preview(instance, named_window(command.window));
    }
    case win32::SaverCommand::Kind::Setup: {
        HWND owner = command.window ? named_window(command.window) : GetForegroundWindow();
        return run_dialog(instance, DLG_SETUP, owner, SCREENSAVERCONFIGUREDIALOG);
    }
    case win32::SaverCommand::Kind::ChangePassword:
        return run_dialog(instance, DLG_CHANGE_PASSWORD, named_window(command.window),
                          DLGCHANGEPASSWORD);
    case win32::SaverCommand::Kind::Program: break;
    }
    return run_program(instance, tail, show);
}
