// The STATIC class's window procedure and painting.
//
// Windows 3.1 behaviour: an SS_ICON control shows the icon that its window
// text names in its module, or the one that STM_SETICON gives it, and takes
// the icon's size (SM_CXICON by SM_CYICON) whenever it gets one, so that a
// template may give it no size at all. Text is drawn as DrawText draws it:
// wrapped at word breaks for SS_LEFT, SS_CENTER and SS_RIGHT, line by line
// for SS_LEFTNOWORDWRAP, on one line for SS_SIMPLE, '&' underlining the next
// character unless SS_NOPREFIX. Disabled, the text is grey.
#include "controls/static.h"

#include "controls/button_static_drawing.h"
#include "gdi/icons.h"
#include "window/procs.h"

#include <windows.h>

#include <string>

namespace win16::controls {
namespace {

constexpr INT font_offset = 0;
constexpr INT icon_offset = 2;
constexpr INT extra_bytes = 4;

DWORD type_of(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F;
}

UINT text_format(DWORD style) {
    UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    switch (style & 0x0F) {
    case SS_CENTER: return format | DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
    case SS_RIGHT: return format | DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS;
    case SS_LEFTNOWORDWRAP: return format | DT_LEFT | DT_EXPANDTABS;
    case SS_SIMPLE: return format | DT_LEFT | DT_SINGLELINE;
    default: return format | DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
    }
}

HICON set_icon(HWND hwnd, HICON icon) {
    HICON previous = SetWindowWord(hwnd, icon_offset, icon);
    if (gdi::icon_pixels(icon))
        SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    repaint_now(hwnd);
    return previous;
}

// SS_ICON at creation: the window text names the icon (a name or an ordinal).
void load_named_icon(HWND hwnd, const CREATESTRUCT& cs) {
    LPCSTR name = cs.lpszName;
    if (!name || (!IS_INTRESOURCE(name) && !*name))
        return;
    if (HICON icon = gdi::load_icon(cs.hInstance, name))
        set_icon(hwnd, icon);
}

void paint(HWND hwnd, HDC dc) {
    const RECT rc = client_rect(hwnd);
    FontSelection font(dc, GetWindowWord(hwnd, font_offset));
    ControlColours colours(hwnd, dc, CTLCOLOR_STATIC);
    FillRect(dc, &rc, colours.background());
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    if ((style & 0x0F) == SS_ICON) {
        gdi::draw_icon(dc, {0, 0}, GetWindowWord(hwnd, icon_offset));
        return;
    }
    if (!IsWindowEnabled(hwnd))
        grey_text(dc);
    std::string text = window_text(hwnd);
    RECT box = rc;
    DrawText(dc, text.c_str(), -1, &box, text_format(style));
}

LRESULT CALLBACK static_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (type_of(hwnd) == SS_ICON && lParam)
            load_named_icon(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_ERASEBKGND: return TRUE; // WM_PAINT fills the whole control
    case WM_PAINT: {
        gdi::PaintDc scope(hwnd);
        if (scope.get())
            paint(hwnd, scope.get());
        return 0;
    }
    case WM_SETTEXT: {
        LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        repaint_now(hwnd);
        return result;
    }
    case WM_ENABLE: repaint_now(hwnd); return 0;
    case WM_SETFONT:
        SetWindowWord(hwnd, font_offset, wParam);
        if (LOWORD(lParam))
            repaint_now(hwnd);
        return 0;
    case WM_GETFONT: return GetWindowWord(hwnd, font_offset);
    case STM_SETICON: return type_of(hwnd) == SS_ICON ? set_icon(hwnd, wParam) : 0;
    case STM_GETICON: return type_of(hwnd) == SS_ICON ? GetWindowWord(hwnd, icon_offset) : 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

void register_static_class() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = static_proc;
    wc.cbWndExtra = extra_bytes;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "STATIC";
    window::mark_layer_proc(static_proc);
    RegisterClass(&wc);
}

} // namespace win16::controls
