#include "win32/run/preview.h"

#include "settings/settings.h"
#include "shell/exports.h"

namespace win32 {
namespace {

constexpr char preview_class_name[] = "WindowsScreenSaverClass";

// The saver's own procedure draws; what it would do with input (end the
// saver, ask for the password, hide the cursor) is no preview's business.
LRESULT CALLBACK preview_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        LRESULT result = SCREENSAVERPROC(hwnd, message, wParam, lParam);
        // A little screen in a settings window: silent, and on black, since
        // the desktop under it is not what it stands for.
        SaverSettings.fSound = 0;
        SaverSettings.fClearScreen = 1;
        return result;
    }
    case WM_TIMER:
        // The window of another program: nothing says when it goes but its
        // being gone.
        if (!IsWindow(GetParent(hwnd))) {
            DestroyWindow(hwnd);
            return 0;
        }
        return SCREENSAVERPROC(hwnd, message, wParam, lParam);
    case WM_ERASEBKGND:
    case WM_DESTROY: return SCREENSAVERPROC(hwnd, message, wParam, lParam);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

int run_preview(HINSTANCE instance, HWND parent) {
    if (!parent || !IsWindow(parent))
        return 2;
    WNDCLASSA wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW;
    wc.lpfnWndProc = preview_proc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = preview_class_name;
    if (!RegisterClassA(&wc))
        return 2;
    RECT client;
    GetClientRect(parent, &client);
    HWND preview = CreateWindowExA(0, preview_class_name, "", WS_CHILD | WS_VISIBLE, 0, 0,
                                   client.right, client.bottom, parent, nullptr, instance, nullptr);
    if (!preview)
        return 2;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

} // namespace win32
