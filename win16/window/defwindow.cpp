// DefWindowProc: what a window does with a message it leaves to Windows.
#include "core/trace.h"
#include "menu/system_commands.h"
#include "menu/system_menu.h"
#include "text/text_limit.h"
#include "window/activation.h"
#include "window/create.h"
#include "window/cursor.h"
#include "window/message_trace.h"
#include "window/metrics.h"
#include "window/nonclient.h"
#include "window/paint.h"
#include "window/procs.h"
#include "window/rects.h"
#include "window/state.h"
#include "window/system_brushes.h"
#include "window/window_class.h"
#include "window/window_pos.h"

#include <cstring>

namespace win16::window {
namespace {

WindowTree& tree() {
    return state().tree;
}

LRESULT set_text(Window& w, LPCSTR text) {
    w.text = text::cut_text(text ? text : "");
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared. A
    // plain nonzero test would also take a window with just a border for one with a caption.
    if ((w.style & WS_CAPTION) == WS_CAPTION)
        paint_frame(w.handle);
    return TRUE;
}

LRESULT get_text(const Window& w, WPARAM size, LPARAM lParam) {
    auto* out = reinterpret_cast<char*>(lParam);
    // Size 0 must leave here, or size - 1u below would wrap to a huge count.
    if (!out || size == 0)
        return 0;
    // Size counts the closing zero, the result does not: "Hello" into a buffer of 4 copies "Hel",
    // adds the zero and returns 3.
    size_t n = std::min<size_t>(w.text.size(), size - 1u);
    std::memcpy(out, w.text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT erase_background(Window& w, HDC dc) {
    // A window without a class or a class brush reports 0, meaning that the background was not
    // erased.
    HBRUSH brush = w.window_class ? w.window_class->background : HBRUSH{0};
    if (!brush || !dc)
        return 0;
    // The rectangle starts at 0, 0 because the context's origin is the client corner; only the
    // size comes from client_rect.
    RECT rc = to_rect({0, 0, w.client_rect.width(), w.client_rect.height()});
    FillRect(dc, &rc, brush);
    return 1;
}

LRESULT set_cursor(Window& w, WPARAM wParam, LPARAM lParam) {
    // A parent may set the cursor for its children.
    if (w.is_child() && send(w.parent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    if (!tree().find(static_cast<HWND>(wParam)))
        return FALSE;
    // The hit code is signed: HTERROR is -2 and arrives as 0xFFFE, which would compare as 65534
    // without the cast to int16_t.
    INT hit = static_cast<INT>(static_cast<int16_t>(LOWORD(lParam)));
    if (hit == HTERROR)
        return FALSE;
    if (hit == HTCLIENT) {
        HCURSOR cursor = w.window_class ? w.window_class->cursor : HCURSOR{0};
        if (!cursor)
            return FALSE;
        window::set_cursor(cursor);
        return TRUE;
    }
    // The arrow is set, yet the answer is FALSE, so a child that asked its parent goes on and can
    // still set its own class cursor.
    window::set_cursor(standard_cursor(32512 /* IDC_ARROW */));
    return FALSE;
}

// Close only while the system menu lets it; the rest is the system menu's
// and moving's.
LRESULT system_command(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // Windows keeps the low four bits of a system command for itself, so they are masked off:
    // 0xF063 still counts as SC_CLOSE, 0xF060.
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        if (menu::close_enabled(hwnd))
            send(hwnd, WM_CLOSE, 0, 0);
        return 0;
    }
    menu::default_system_command(hwnd, wParam, lParam);
    return 0;
}

// Windows 3.1 colours a control outside a dialog like a window; a scroll
// bar in its own grey.
LRESULT control_colour(HDC dc, WORD type) {
    // The answer to WM_CTLCOLOR has two parts: text and background colours set on the caller's
    // context, and a brush returned for the background.
    if (type == CTLCOLOR_SCROLLBAR) {
        SetBkColor(dc, RGB(255, 255, 255));
        SetTextColor(dc, RGB(0, 0, 0));
        return sys_colour_brush(COLOR_SCROLLBAR);
    }
    SetBkColor(dc, sys_color(COLOR_WINDOW));
    SetTextColor(dc, sys_color(COLOR_WINDOWTEXT));
    return sys_colour_brush(COLOR_WINDOW);
}

LRESULT default_proc(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
    // The handle is copied out because a message sent below can end with the window destroyed,
    // after which w must not be used.
    HWND hwnd = w.handle;
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // A name that is really a resource number is no pointer to text, so it is left out and the
        // text stays as it was.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w.text = text::cut_text(cs->lpszName);
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        // The rectangle is changed in place: the window rectangle comes in, the client rectangle
        // goes out.
        if (auto* rc = reinterpret_cast<RECT*>(lParam))
            *rc = to_rect(client_from_window(from_rect(*rc), w.style, w.ex_style));
        return 0;
    }
    case WM_NCHITTEST:
        return hit_test(
            w, Point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))});
    case WM_NCPAINT: paint_frame(hwnd); return 0;
    case WM_NCACTIVATE:
        // Set before the frame is painted, so that painting can go by the new state.
        w.caption_active = wParam != 0;
        paint_frame(hwnd);
        return TRUE;
    case WM_ACTIVATE:
        if (wParam != WA_INACTIVE)
            set_focus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        // A nonzero answer from the parent decides for the child; 0 means it has no opinion, and
        // the click then activates.
        if (w.is_child())
            if (LRESULT answer = send(w.parent, WM_MOUSEACTIVATE, wParam, lParam))
                return answer;
        return MA_ACTIVATE;
    case WM_SETCURSOR: return set_cursor(w, wParam, lParam);
    case WM_ERASEBKGND: return erase_background(w, static_cast<HDC>(wParam));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but the pair still matters: in Windows it is BeginPaint that validates
        // the update region, and without it WM_PAINT would keep coming back.
        begin_paint(hwnd, ps);
        end_paint(ps);
        return 0;
    }
    case WM_CLOSE: destroy_window(hwnd); return 0;
    case WM_NCDESTROY: menu::forget_system_menu(hwnd); return 0;
    case WM_NCLBUTTONDOWN: menu::default_nc_button_down(hwnd, wParam, lParam); return 0;
    case WM_SYSCOMMAND: return system_command(hwnd, wParam, lParam);
    case WM_SYSKEYDOWN: {
        // Alt+F4 closes the top-level window, unless its Close is greyed.
        HWND top = tree().top_level(w).handle;
        // The Alt bit is tested because route_key also makes WM_SYSKEYDOWN of keys without Alt
        // when no window has the focus. A bare F4 would otherwise close the window.
        if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN) && menu::close_enabled(top))
            send(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    case WM_SYSCHAR:
        // Alt+Space opens the system menu of the top-level window.
        if (wParam == ' ')
            send(tree().top_level(w).handle, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
    case WM_CTLCOLOR: return control_colour(static_cast<HDC>(wParam), HIWORD(lParam));
    case WM_SETTEXT: return set_text(w, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT: return get_text(w, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w.text.size());
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!pos)
            return 0;
        // WM_SIZE and WM_MOVE are sent from here, so a window procedure that handles
        // WM_WINDOWPOSCHANGED without passing it on does not get them by this path.
        if (!(pos->flags & SWP_NOSIZE)) {
            // Marked before the send, since the WM_SIZE handler may destroy the window and leave w
            // dangling.
            w.size_sent = true;
            send(hwnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(w.client_rect.width(), w.client_rect.height()));
        }
        if (!(pos->flags & SWP_NOMOVE)) {
            // Looked up again because the WM_SIZE handler may have destroyed the window; WM_MOVE
            // is then skipped.
            if (Window* again = tree().find(hwnd)) {
                again->size_sent = true;
                Point at = position_origin(hwnd);
                // The position is the client corner less the origin: a client left of 120 with an
                // origin of 100 sends 20.
                send(hwnd, WM_MOVE, 0,
                     MAKELPARAM(again->client_rect.left - at.x, again->client_rect.top - at.y));
            }
        }
        return 0;
    }
    default: return 0;
    }
}

} // namespace
} // namespace win16::window

using namespace win16;
using namespace win16::window;

LRESULT WINAPI DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    trace::Call call("DefWindowProc", hwnd, message, wParam, traced_lparam(hwnd, message, lParam));
    Window* w = tree().find(hwnd);
    if (!w)
        return call.result(LRESULT{0});
    return call.result(default_proc(*w, message, wParam, lParam));
}
