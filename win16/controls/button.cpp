// The BUTTON class's window procedure: messages, the mouse and Space.
//
// Windows 3.1 behaviour: the left button going down takes the focus and the
// capture and shows the button pressed; moving off the button releases the
// look and moving back presses it again; going up over the button clicks it.
// Space down presses, Space up clicks. A click toggles an automatic check box
// (or checks an automatic radio button and clears the rest of its group)
// before WM_COMMAND BN_CLICKED goes to the parent. Group boxes take neither
// the mouse nor the focus.
#include "controls/button.h"

#include "controls/button_static_drawing.h"
#include "window/procs.h"

#include <algorithm>
#include <vector>

namespace win16::controls {

Button::Kind Button::kind() const {
    switch (style() & 0x0F) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return Kind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return Kind::Radio;
    case BS_GROUPBOX: return Kind::Group;
    default: return Kind::Push;
    }
}

bool Button::is_automatic() const {
    DWORD type = style() & 0x0F;
    return type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
}

bool Button::three_state() const {
    DWORD type = style() & 0x0F;
    return type == BS_3STATE || type == BS_AUTO3STATE;
}

bool Button::set(WORD bits, bool on) {
    WORD old = state();
    WORD now = on ? static_cast<WORD>(old | bits) : static_cast<WORD>(old & ~bits);
    if (now == old)
        return false;
    SetWindowWord(hwnd_, state_offset, now);
    return true;
}

bool Button::set_check(WORD check) {
    WORD old = state();
    WORD now = static_cast<WORD>((old & ~check_mask) | (check & check_mask));
    if (now == old)
        return false;
    SetWindowWord(hwnd_, state_offset, now);
    return true;
}

namespace {

constexpr WORD pressing = Button::mouse_down | Button::space_down;

// A two-state box or radio button is checked by any value but 0.
WORD check_value(const Button& b, WPARAM wParam) {
    if (b.three_state())
        return static_cast<WORD>(std::min<WPARAM>(wParam, 2));
    return wParam ? 1 : 0;
}

LRESULT dialog_code(const Button& b) {
    switch (b.kind()) {
    case Button::Kind::Push:
        return DLGC_BUTTON | (b.is_default() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case Button::Kind::Check: return DLGC_BUTTON;
    case Button::Kind::Radio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case Button::Kind::Group: return DLGC_STATIC;
    }
    return DLGC_BUTTON;
}

void set_pushed(Button& b, bool on) {
    if (b.set(Button::pushed, on))
        repaint_now(b.hwnd());
}

// The other buttons of hwnd's group: its siblings from the last one with
// WS_GROUP up to hwnd, and on to the next one with WS_GROUP.
std::vector<HWND> group_siblings(HWND hwnd) {
    auto starts_group = [](HWND h) { return (GetWindowLong(h, GWL_STYLE) & WS_GROUP) != 0; };
    HWND first = hwnd;
    while (!starts_group(first))
        if (HWND previous = GetWindow(first, GW_HWNDPREV))
            first = previous;
        else
            break;
    std::vector<HWND> group;
    for (HWND h = first; h && (h == first || !starts_group(h)); h = GetWindow(h, GW_HWNDNEXT))
        if (h != hwnd)
            group.push_back(h);
    return group;
}

void click(Button& b) {
    HWND hwnd = b.hwnd();
    if (b.is_automatic()) {
        if (b.kind() == Button::Kind::Radio) {
            for (HWND other : group_siblings(hwnd))
                if (SendMessage(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
                    SendMessage(other, BM_SETCHECK, 0, 0);
            SendMessage(hwnd, BM_SETCHECK, 1, 0);
        } else {
            WORD next = b.three_state() ? static_cast<WORD>((b.check() + 1) % 3) : !b.check();
            SendMessage(hwnd, BM_SETCHECK, next, 0);
        }
    }
    if (IsWindow(hwnd))
        SendMessage(GetParent(hwnd), WM_COMMAND, GetWindowWord(hwnd, GWW_ID),
                    MAKELPARAM(hwnd, BN_CLICKED));
}

// A press that ends without a click: focus lost, capture taken away, disabled.
void cancel_press(Button& b) {
    if (!b.has(pressing))
        return;
    bool had_mouse = b.has(Button::mouse_down);
    b.set(pressing, false);
    if (had_mouse && GetCapture() == b.hwnd())
        ReleaseCapture();
    set_pushed(b, false);
}

void mouse_down(Button& b) {
    HWND hwnd = b.hwnd();
    if (b.kind() == Button::Kind::Group || b.has(Button::space_down))
        return;
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    if (!IsWindow(hwnd))
        return;
    SetCapture(hwnd);
    b.set(Button::mouse_down, true);
    set_pushed(b, true);
}

bool inside(HWND hwnd, LPARAM lParam) {
    RECT rc = client_rect(hwnd);
    auto x = static_cast<int16_t>(LOWORD(lParam));
    auto y = static_cast<int16_t>(HIWORD(lParam));
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

void mouse_moved(Button& b, LPARAM lParam) {
    if (!b.has(Button::mouse_down))
        return;
    if (GetCapture() != b.hwnd()) {
        cancel_press(b);
        return;
    }
    set_pushed(b, inside(b.hwnd(), lParam));
}

void mouse_up(Button& b, LPARAM lParam) {
    if (!b.has(Button::mouse_down))
        return;
    bool clicked = GetCapture() == b.hwnd() && inside(b.hwnd(), lParam);
    b.set(Button::mouse_down, false);
    if (GetCapture() == b.hwnd())
        ReleaseCapture();
    set_pushed(b, false);
    if (clicked)
        click(b);
}

void key_down(Button& b, WPARAM vk) {
    if (vk != VK_SPACE || b.kind() == Button::Kind::Group || b.has(pressing))
        return;
    b.set(Button::space_down, true);
    set_pushed(b, true);
}

void key_up(Button& b, WPARAM vk) {
    if (vk != VK_SPACE || !b.has(Button::space_down))
        return;
    b.set(Button::space_down, false);
    set_pushed(b, false);
    click(b);
}

// The height of a group box's caption band: its font's cell.
int caption_height(const Button& b) {
    HDC dc = GetDC(b.hwnd());
    TEXTMETRIC tm{};
    {
        FontSelection font(dc, b.font());
        GetTextMetrics(dc, &tm);
    }
    ReleaseDC(b.hwnd(), dc);
    return tm.tmHeight;
}

// The text or font changed. A group box paints no more than its frame and
// caption, so a caption that shrank would leave the old one behind: the
// parent paints its background under the band again first.
void text_changed(const Button& b, int old_band) {
    HWND hwnd = b.hwnd();
    if (b.kind() != Button::Kind::Group) {
        repaint_now(hwnd);
        return;
    }
    RECT r{};
    GetWindowRect(hwnd, &r);
    HWND parent = GetParent(hwnd);
    POINT top_left{r.left, r.top};
    POINT bottom_right{r.right, static_cast<INT>(r.top + std::max(old_band, caption_height(b)))};
    ScreenToClient(parent, &top_left);
    ScreenToClient(parent, &bottom_right);
    RECT band{top_left.x, top_left.y, bottom_right.x, bottom_right.y};
    InvalidateRect(parent, &band, TRUE);
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(parent);
    UpdateWindow(hwnd);
}

LRESULT CALLBACK button_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Button b(hwnd);
    switch (message) {
    case WM_GETDLGCODE: return dialog_code(b);
    case WM_NCHITTEST:
        // The controls inside a group box lie below it: clicks go through to them.
        if (b.kind() == Button::Kind::Group)
            return HTTRANSPARENT;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_ERASEBKGND: return TRUE; // WM_PAINT draws every pixel it owns
    case WM_PAINT: {
        gdi::PaintDc paint(hwnd);
        if (paint.get())
            paint_button(b, paint.get());
        return 0;
    }
    case WM_SETTEXT: {
        int band = b.kind() == Button::Kind::Group ? caption_height(b) : 0;
        LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        text_changed(b, band);
        return result;
    }
    case WM_ENABLE:
        if (!wParam)
            cancel_press(b);
        repaint_now(hwnd);
        return 0;
    case WM_SETFONT: {
        int band = b.kind() == Button::Kind::Group ? caption_height(b) : 0;
        b.set_font(wParam);
        if (LOWORD(lParam))
            text_changed(b, band);
        return 0;
    }
    case WM_GETFONT: return b.font();
    case WM_SETFOCUS:
        if (b.kind() != Button::Kind::Group && b.set(Button::focused, true))
            repaint_now(hwnd);
        return 0;
    case WM_KILLFOCUS:
        cancel_press(b);
        if (b.set(Button::focused, false))
            repaint_now(hwnd);
        return 0;
    case WM_CANCELMODE: cancel_press(b); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: mouse_down(b); return 0;
    case WM_MOUSEMOVE: mouse_moved(b, lParam); return 0;
    case WM_LBUTTONUP: mouse_up(b, lParam); return 0;
    case WM_KEYDOWN: key_down(b, wParam); return 0;
    case WM_KEYUP: key_up(b, wParam); return 0;
    case BM_GETCHECK:
        return b.kind() == Button::Kind::Check || b.kind() == Button::Kind::Radio ? b.check() : 0;
    case BM_SETCHECK:
        // Push buttons and group boxes have no check.
        if ((b.kind() == Button::Kind::Check || b.kind() == Button::Kind::Radio) &&
            b.set_check(check_value(b, wParam)))
            repaint_now(hwnd);
        return 0;
    case BM_GETSTATE: return b.state() & Button::reported_bits;
    case BM_SETSTATE: set_pushed(b, wParam != 0); return 0;
    case BM_SETSTYLE: {
        // The button's own style bits are the low word: the type and BS_LEFTTEXT.
        DWORD style = (b.style() & 0xFFFF0000u) | wParam;
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style));
        if (LOWORD(lParam))
            repaint_now(hwnd);
        return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

void register_button_class() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = button_proc;
    wc.cbWndExtra = Button::extra_bytes;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "BUTTON";
    window::mark_layer_proc(button_proc);
    RegisterClass(&wc);
}

} // namespace win16::controls
