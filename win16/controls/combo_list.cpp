// The drop-down list's window procedure.
//
// Windows 3.1 behaviour: while the button is held the highlight follows the
// cursor over the items, and releasing it on an item chooses that item, so
// that a press on the combo box, a drag and a release choose in one go. A
// press outside the list and the combo box cancels; a press on the combo
// box closes the list on what is highlighted. A press on the list's scroll
// bar goes to the bar, which holds the capture until its button comes up.
#include "controls/combo_list.h"

#include "controls/combobox_paint.h"
#include "controls/control_objects.h"
#include "controls/scrollbar_paint.h"
#include "window/metrics.h"
#include "window/procs.h"
#include "window/rects.h"

namespace win16::controls {
namespace {

constexpr char class_name[] = "ComboLBox";

ControlObjects<ComboList>& lists() {
    static ControlObjects<ComboList> objects;
    return objects;
}

// The coordinates are signed: under the capture the cursor may be left of or above the list, and
// 0xFFFF must then read as -1, not 65535.
Point point_of(LPARAM lParam) {
    return {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

Rect window_rect(HWND hwnd) {
    RECT rc;
    GetWindowRect(hwnd, &rc);
    return window::from_rect(rc);
}

Size client_size(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return {rc.right, rc.bottom};
}

LRESULT CALLBACK combo_list_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // create passes its this pointer here. shared_from_this needs the ComboList to be owned by
        // a shared_ptr before create is called.
        if (auto* made = cs ? static_cast<ComboList*>(cs->lpCreateParams) : nullptr)
            lists().add(hwnd, made->shared_from_this());
    }
    // This reference keeps the list alive until the message is done, even if handling it makes the
    // combo box let go of its own.
    std::shared_ptr<ComboList> list = lists().find(hwnd);
    if (!list)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = list->handle(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        lists().remove(hwnd, list.get());
    return result;
}

} // namespace

bool ComboList::create(bool scroll_bar) {
    // The result is not needed: handle stores the window in hwnd_ when WM_NCCREATE arrives, while
    // this call is still running.
    CreateWindowEx(WS_EX_TOPMOST, class_name, "", WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, 0, 0, 0,
                   0, combo_, 0, 0, this);
    if (!hwnd_)
        return false;
    if (scroll_bar)
        bar_ = CreateWindow("SCROLLBAR", "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, hwnd_, 0, 0, nullptr);
    return !scroll_bar || bar_;
}

void ComboList::destroy() {
    if (hwnd_)
        DestroyWindow(hwnd_);
}

bool ComboList::bar_shown() const {
    return bar_ && (GetWindowLong(bar_, GWL_STYLE) & WS_VISIBLE);
}

// Whole rows only: a height of 100 with items of 16 gives 6. Never less than 1.
int ComboList::rows() const {
    return std::max(1, client_size(hwnd_).height / item_height_);
}

Rect ComboList::items_area() const {
    Size size = client_size(hwnd_);
    // The bar's left line is the items' right edge; its other lines lie on the border.
    int bar = bar_shown() ? window::metric(SM_CXVSCROLL) - 1 : 0;
    return {0, 0, std::max(0, size.width - bar), size.height};
}

int ComboList::item_at(Point p) const {
    if (!items_area().contains(p))
        return -1;
    int row = p.y / item_height_;
    int index = top_ + row;
    // The strip below the last whole row belongs to no item: with 6 rows of 16 in a height of 100,
    // y = 97 gives row 6 and so -1.
    return row < rows() && items_.valid(index) ? index : -1;
}

void ComboList::open(const Rect& where, HFONT font, int item_height, bool button_down) {
    if (open_ || !hwnd_)
        return;
    font_ = font;
    item_height_ = std::max(1, item_height);
    // Sized while still hidden, because update_bar and set_highlight work out the rows from the
    // client size. The list is shown only after both have run, already scrolled to the selection.
    SetWindowPos(hwnd_, HWND_TOPMOST, where.left, where.top, where.width(), where.height(),
                 SWP_NOACTIVATE);
    open_ = true;
    button_down_ = button_down;
    highlight_ = items_.selection();
    update_bar();
    set_highlight(highlight_);
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Showing the window sends messages, and the list may have been closed by the time they are
    // handled; it must not take the mouse then.
    if (open_)
        SetCapture(hwnd_);
}

void ComboList::close() {
    if (!open_)
        return;
    // Cleared before anything is sent, so that a nested close returns at once and an SB_ENDSCROLL
    // from the bar does not make scrolled take the capture back.
    open_ = false;
    button_down_ = false;
    if (bar_ && GetCapture() == bar_)
        window::send(bar_, WM_CANCELMODE, 0, 0);
    if (hwnd_ && GetCapture() == hwnd_)
        ReleaseCapture();
    if (hwnd_)
        SetWindowPos(hwnd_, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ComboList::scroll_to(int top) {
    // The last top still fills the list: 20 items in 6 rows stop at 14. Callers count on this
    // clamp and may pass values below 0 or past the end.
    top = std::clamp(top, 0, std::max(0, items_.count() - rows()));
    if (top == top_)
        return;
    top_ = top;
    if (bar_)
        SetScrollPos(bar_, SB_CTL, top_, TRUE);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void ComboList::set_highlight(int index) {
    highlight_ = items_.valid(index) ? index : -1;
    // Scrolls no further than needed. With 6 rows and top 0, index 8 gives top 3, which puts it in
    // the last row.
    if (highlight_ >= 0 && highlight_ < top_)
        scroll_to(highlight_);
    else if (highlight_ >= top_ + rows())
        scroll_to(highlight_ - rows() + 1);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void ComboList::items_changed() {
    if (!open_)
        return;
    update_bar();
    // Indexes may have shifted, so the old highlight means nothing now; start again from the
    // selection.
    set_highlight(items_.selection());
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void ComboList::update_bar() {
    // Done even without a bar, since after a removal top_ may lie past the last full page.
    top_ = std::clamp(top_, 0, std::max(0, items_.count() - rows()));
    if (!bar_)
        return;
    if (items_.count() <= rows()) {
        ShowWindow(bar_, SW_HIDE);
        return;
    }
    Size size = client_size(hwnd_);
    int width = window::metric(SM_CXVSCROLL);
    // The bar reaches a pixel past the client area at the top, right and bottom. With a client
    // width of 100 and a bar of 17 it starts at 84, just where items_area ends.
    MoveWindow(bar_, size.width - width + 1, -1, width, size.height + 2, FALSE);
    // The range ends at the largest top_, so a bar position and top_ are the same number and
    // scrolled can use the thumb's position as it is.
    SetScrollRange(bar_, SB_CTL, 0, items_.count() - rows(), FALSE);
    SetScrollPos(bar_, SB_CTL, top_, FALSE);
    ShowWindow(bar_, SW_SHOWNA);
    InvalidateRect(bar_, nullptr, FALSE);
}

void ComboList::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    // The combo box asks its parent for the list's colours.
    HBRUSH background = parent_brush(combo_, dc, CTLCOLOR_LISTBOX);
    paint_list_items(dc, items_area(), items_,
                     ListLook{font_, item_height_, top_, highlight_, background});
    EndPaint(hwnd_, &ps);
}

// With the capture held, presses from outside the list arrive here too, so the place decides: bar,
// items, border, combo box or elsewhere.
void ComboList::button_down(Point p, WPARAM flags) {
    if (!open_)
        return;
    if (bar_shown()) {
        POINT origin{0, 0};
        ClientToScreen(hwnd_, &origin);
        Rect bar = window_rect(bar_).offset(-origin.x, -origin.y);
        if (bar.contains(p)) {
            // The capture kept this press from the bar, so it is passed on in the bar's own client
            // coordinates.
            window::send(bar_, WM_LBUTTONDOWN, flags, MAKELPARAM(p.x - bar.left, p.y - bar.top));
            return;
        }
    }
    if (items_area().contains(p)) {
        button_down_ = true;
        // Highlights the pressed item at once; choosing it waits for button_up.
        mouse_moved(p);
        return;
    }
    POINT at{static_cast<INT>(p.x), static_cast<INT>(p.y)};
    ClientToScreen(hwnd_, &at);
    Point screen{at.x, at.y};
    if (window_rect(hwnd_).contains(screen))
        return; // on the border
    if (window_rect(combo_).contains(screen))
        owner_.list_done(ComboListOwner::Outcome::Chosen, highlight_);
    else
        owner_.list_done(ComboListOwner::Outcome::Cancelled, -1);
}

void ComboList::mouse_moved(Point p) {
    if (!button_down_)
        return;
    int index = item_at(p);
    // Off the items the last highlight stays.
    if (index >= 0 && index != highlight_)
        set_highlight(index);
}

void ComboList::button_up(Point p) {
    if (!button_down_)
        return;
    button_down_ = false;
    owner_.list_released();
    int index = item_at(p);
    // list_released may have closed the list, hence the second look at open_. A release off the
    // items chooses nothing and leaves the list open.
    if (open_ && index >= 0)
        owner_.list_done(ComboListOwner::Outcome::Chosen, index);
}

void ComboList::scrolled(WPARAM code, int pos) {
    int page = std::max(1, rows() - 1);
    switch (code) {
    case SB_LINEUP: scroll_to(top_ - 1); break;
    case SB_LINEDOWN: scroll_to(top_ + 1); break;
    case SB_PAGEUP: scroll_to(top_ - page); break;
    case SB_PAGEDOWN: scroll_to(top_ + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: scroll_to(pos); break;
    case SB_TOP: scroll_to(0); break;
    // Past the end on purpose; scroll_to brings it back to the last full page.
    case SB_BOTTOM: scroll_to(items_.count()); break;
    case SB_ENDSCROLL:
        // The bar had the mouse; the list takes it back.
        if (open_ && hwnd_ && GetCapture() != hwnd_)
            SetCapture(hwnd_);
        break;
    default: break;
    }
}

LRESULT ComboList::handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: hwnd_ = hwnd; break;
    // Activating the popup would take the keyboard focus away from the combo box.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_PAINT: paint(); return 0;
    // Nothing is erased beforehand; paint hands the background brush to paint_list_items instead.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: button_down(point_of(lParam), wParam); return 0;
    case WM_MOUSEMOVE: mouse_moved(point_of(lParam)); return 0;
    case WM_LBUTTONUP: button_up(point_of(lParam)); return 0;
    // In 16-bit Windows the scroll code is wParam and the thumb position the low word of lParam.
    case WM_VSCROLL: scrolled(wParam, static_cast<int16_t>(LOWORD(lParam))); return 0;
    case WM_NCDESTROY:
        // The bar goes with its parent, so both handles are dropped; destroy and close then do
        // nothing.
        hwnd_ = 0;
        bar_ = 0;
        open_ = false;
        button_down_ = false;
        break;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void register_combo_list_class() {
    WNDCLASS wc{};
    // Windows keeps the screen under the popup and puts it back on hiding, which can spare the
    // windows below a repaint.
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = combo_list_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = class_name;
    window::mark_layer_proc(combo_list_proc);
    RegisterClass(&wc);
}

} // namespace win16::controls
