/*
 * Launches a saver process, watches it from outside and reads back its windows, settings and the
 * screen's pixels. Window searches narrow step by step: top_windows picks by process id, then
 * wait_top_window by class and title, polling until one appears. That poll, wait_exit and the
 * pause in make_window run through wait_until, which dispatches this thread's messages between
 * tries. Scenario results meet in one counter that check raises and failures returns. Settings
 * calls work on the single path that settings_path builds.
 */
#include "probe_support.h"

#include <shlobj.h>

#include <cstdio>

namespace probe {
namespace {

int failed_checks = 0;

LRESULT CALLBACK plain_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// COLORREF keeps red in its low byte, a 32-bit DIB pixel keeps blue there: yellow, RGB(255, 255,
// 0), is 0x00FFFF as a COLORREF and becomes 0xFFFF00.
uint32_t rgb_of(COLORREF colour) {
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

} // namespace

bool check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    std::fflush(stdout);
    if (!ok)
        ++failed_checks;
    return ok;
}

int failures() {
    return failed_checks;
}

bool wait_until(const std::function<bool()>& done, int ms) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Tested after the queue is drained and before the clock, so even a wait of 0 ms tries
        // once.
        if (done())
            return true;
        // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is still
        // 32 ms.
        if (GetTickCount() - start > static_cast<DWORD>(ms))
            return false;
        Sleep(20);
    }
}

Saver::Saver(const std::wstring& scr, const std::wstring& arguments) {
    // The quotes keep a path with spaces as one argument. CreateProcessW may write into the
    // command line, so it gets this string's own buffer.
    std::wstring line = L"\"" + scr + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // On failure process_ stays null, so running gives false and wait_exit gives -1.
    if (!CreateProcessW(scr.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return;
    CloseHandle(info.hThread);
    // Holding this handle also keeps Windows from giving the pid to another process while windows
    // are searched by it.
    process_ = info.hProcess;
    pid_ = info.dwProcessId;
}

Saver::~Saver() {
    if (!process_)
        return;
    if (running()) {
        // TerminateProcess returns before the process is gone, hence the wait.
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

bool Saver::running() const {
    return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

long Saver::wait_exit(int ms) const {
    if (!process_ || !wait_until([this] { return !running(); }, ms))
        return -1;
    DWORD status = 0;
    GetExitCodeProcess(process_, &status);
    return static_cast<long>(status);
}

std::wstring window_text(HWND hwnd) {
    wchar_t text[4096];
    // WM_GETTEXT, which reaches an edit control of another process too.
    LRESULT length = SendMessageW(hwnd, WM_GETTEXT, sizeof text / sizeof text[0],
                                  reinterpret_cast<LPARAM>(text));
    // The returned length leaves out the terminator; text beyond 4095 characters is cut.
    return std::wstring(text, static_cast<size_t>(length));
}

std::wstring class_name(HWND hwnd) {
    wchar_t name[256];
    int length = GetClassNameW(hwnd, name, 256);
    return std::wstring(name, static_cast<size_t>(length > 0 ? length : 0));
}

bool belongs_to(HWND hwnd, DWORD pid) {
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    return owner == pid;
}

std::vector<HWND> top_windows(DWORD pid) {
    struct Search {
        DWORD pid;
        std::vector<HWND> found;
    } search{pid, {}};
    // EnumWindows returns only after its last callback, so passing the address of a local is
    // sound.
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (IsWindowVisible(hwnd) && belongs_to(hwnd, s->pid))
                s->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND wait_top_window(DWORD pid, const std::wstring& wanted_class, const std::wstring& title,
                     int ms) {
    HWND found = nullptr;
    wait_until(
        [&] {
            // The loop has no break: with several matches the last one enumerated wins. An empty
            // title accepts any.
            for (HWND hwnd : top_windows(pid))
                if (class_name(hwnd) == wanted_class &&
                    (title.empty() || window_text(hwnd) == title))
                    found = hwnd;
            return found != nullptr;
        },
        ms);
    return found;
}

std::wstring settings_path() {
    wchar_t appdata[MAX_PATH];
    SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appdata);
    return std::wstring(appdata) + L"\\Quivera\\control.ini";
}

void remove_settings() {
    DeleteFileW(settings_path().c_str());
}

bool settings_exist() {
    return GetFileAttributesW(settings_path().c_str()) != INVALID_FILE_ATTRIBUTES;
}

void write_settings(const std::map<std::wstring, std::wstring>& saver_keys) {
    std::wstring path = settings_path();
    // The profile call creates a missing file but not its folder. If the folder exists, this fails
    // harmlessly.
    CreateDirectoryW(path.substr(0, path.rfind(L'\\')).c_str(), nullptr);
    // Keys not in the map keep their values, so a later call can change one setting alone.
    for (const auto& [key, value] : saver_keys)
        WritePrivateProfileStringW(saver_section, key.c_str(), value.c_str(), path.c_str());
}

std::wstring read_setting(const std::wstring& section, const std::wstring& key) {
    wchar_t value[256];
    // The default tells a missing key from an empty value.
    GetPrivateProfileStringW(section.c_str(), key.c_str(), L"<none>", value, 256,
                             settings_path().c_str());
    return value;
}

HWND make_window(const wchar_t* title, DWORD style, int x, int y, int width, int height,
                 COLORREF background) {
    // The background brush belongs to the window class, so each colour registers its own, once:
    // RGB(128, 128, 128) gives ProbeWindow8421504.
    static std::map<COLORREF, std::wstring> classes;
    std::wstring& name = classes[background];
    if (name.empty()) {
        name = L"ProbeWindow" + std::to_wstring(background);
        WNDCLASSW wc = {};
        wc.lpfnWndProc = plain_window_proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = CreateSolidBrush(background);
        wc.lpszClassName = name.c_str();
        RegisterClassW(&wc);
    }
    HWND hwnd = CreateWindowExW(0, name.c_str(), title, style | WS_VISIBLE, x, y, width, height,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    UpdateWindow(hwnd);
    // A condition that never holds makes this a 200 ms pause with messages still handled.
    wait_until([] { return false; }, 200);
    return hwnd;
}

size_t Shot::count(COLORREF colour) const {
    uint32_t wanted = rgb_of(colour);
    size_t n = 0;
    // The top byte of a 32-bit pixel carries no colour, so it is masked off.
    for (uint32_t p : pixels)
        n += (p & 0xFFFFFF) == wanted;
    return n;
}

size_t Shot::differing(const Shot& other) const {
    size_t n = 0;
    for (size_t i = 0; i < pixels.size() && i < other.pixels.size(); ++i)
        n += (pixels[i] & 0xFFFFFF) != (other.pixels[i] & 0xFFFFFF);
    return n;
}

Shot take_shot() {
    Shot shot;
    shot.width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    shot.height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shot.width;
    // A negative height puts the top row first in memory.
    info.bmiHeader.biHeight = -shot.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, shot.width, shot.height, screen, GetSystemMetrics(SM_XVIRTUALSCREEN),
           GetSystemMetrics(SM_YVIRTUALSCREEN), SRCCOPY);
    // GDI may batch drawing; the copy must be finished before the bits are read directly.
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    // Copied out now, since deleting the bitmap frees this memory. Rows of 32-bit pixels have no
    // padding, so one run covers the image.
    shot.pixels.assign(p, p + static_cast<size_t>(shot.width) * shot.height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

} // namespace probe
