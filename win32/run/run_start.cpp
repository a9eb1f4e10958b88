/*
 * Sets up a saver run: a named mutex tells whether another run is going on, and a hook on the
 * current thread catches the saver's window as it is created. That window is spread over all
 * monitors, the screen is copied, and its procedure is replaced by one that paints the copy before
 * passing the erase message on. Both sides share one DesktopCopy, which the destructor clears, so
 * a RunStart must be there before the window and outlast it.
 */
#include "win32/run/run_start.h"

namespace win32 {
namespace {

// The Local prefix keeps the name to one login session, so savers of other sessions do not count.
constexpr wchar_t saver_mutex_name[] = L"Local\\Quivera.ZORVANE.RunningSaver";
constexpr char saver_class_name[] = "WindowsScreenSaverClass";

// The desktop as it was before the saver's window showed, and the window
// procedure that the copy is painted in front of. One saver window a run.
struct DesktopCopy {
    HBITMAP bitmap = nullptr;
    RECT screen = {0, 0, 0, 0};
    WNDPROC program_proc = nullptr;
};

DesktopCopy& desktop_copy() {
    static DesktopCopy copy;
    return copy;
}

// The left or top can be negative: with two 1920 x 1080 monitors side by side and the primary on
// the right, x runs from -1920 to 1920.
RECT virtual_screen() {
    int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
    int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

HBITMAP copy_screen(const RECT& screen) {
    int width = screen.right - screen.left;
    int height = screen.bottom - screen.top;
    HDC screen_dc = GetDC(nullptr);
    HDC memory_dc = CreateCompatibleDC(screen_dc);
    // Made to match the screen's DC, since a new memory DC holds a monochrome bitmap and would
    // give one without colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen_dc, width, height);
    if (memory_dc && bitmap) {
        HGDIOBJ old = SelectObject(memory_dc, bitmap);
        BitBlt(memory_dc, 0, 0, width, height, screen_dc, screen.left, screen.top, SRCCOPY);
        SelectObject(memory_dc, old);
    }
    if (memory_dc)
        DeleteDC(memory_dc);
    ReleaseDC(nullptr, screen_dc);
    return bitmap;
}

// The copy goes down first; the program then paints black over it when it
// clears the screen, and leaves it otherwise.
LRESULT CALLBACK saver_with_desktop(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DesktopCopy& copy = desktop_copy();
    if (message == WM_ERASEBKGND && copy.bitmap) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        HDC memory_dc = CreateCompatibleDC(dc);
        if (memory_dc) {
            HGDIOBJ old = SelectObject(memory_dc, copy.bitmap);
            BitBlt(dc, 0, 0, copy.screen.right - copy.screen.left,
                   copy.screen.bottom - copy.screen.top, memory_dc, 0, 0, SRCCOPY);
            SelectObject(memory_dc, old);
            DeleteDC(memory_dc);
        }
    }
    return CallWindowProc(copy.program_proc, hwnd, message, wParam, lParam);
}

// The preview uses the same class name, but its window is a child and is passed over.
bool is_saver_window(HWND hwnd, const CREATESTRUCTA& create) {
    char name[64];
    return !(create.style & WS_CHILD) && GetClassNameA(hwnd, name, sizeof name) &&
           lstrcmpiA(name, saver_class_name) == 0;
}

LRESULT CALLBACK on_window_creation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        CREATESTRUCTA& create = *reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
        DesktopCopy& copy = desktop_copy();
        // A stored procedure marks the window as already found, so only the first match is
        // changed.
        if (!copy.program_proc && is_saver_window(hwnd, create)) {
            copy.screen = virtual_screen();
            // At this point the system still takes position and size from this structure, and the
            // window has had no WM_NCCREATE or WM_CREATE yet.
            create.x = copy.screen.left;
            create.y = copy.screen.top;
            create.cx = copy.screen.right - copy.screen.left;
            create.cy = copy.screen.bottom - copy.screen.top;
            copy.bitmap = copy_screen(copy.screen);
            copy.program_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
                hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saver_with_desktop)));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

RunStart::RunStart() {
    mutex_ = CreateMutexW(nullptr, FALSE, saver_mutex_name);
    // The last error has to be read before another call can change it.
    held_elsewhere_ = mutex_ && GetLastError() == ERROR_ALREADY_EXISTS;
    hook_ = SetWindowsHookExW(WH_CBT, on_window_creation, nullptr, GetCurrentThreadId());
}

RunStart::~RunStart() {
    if (hook_)
        UnhookWindowsHookEx(hook_);
    DesktopCopy& copy = desktop_copy();
    if (copy.bitmap)
        DeleteObject(copy.bitmap);
    copy = {};
    if (mutex_)
        CloseHandle(mutex_);
}

// Windows 3.1 passed a non-null previous instance when the program was already running, which
// Win32 never does; the program's own handle serves as that mark here.
HINSTANCE RunStart::previous_instance(HINSTANCE instance) const {
    return held_elsewhere_ ? instance : nullptr;
}

} // namespace win32
