// The COMBOBOX class's window procedure: its size, the field, the mouse,
// the focus and the opening and closing of the list.
//
// Windows 3.1 behaviour: a press on the field or the button takes the focus
// and drops the list. The list closes when the focus leaves, the combo box
// is disabled or hidden, or WM_CANCELMODE comes: that cancels it, keeping
// the selection.
#include "controls/combobox.h"

#include "controls/combobox_paint.h"
#include "controls/control_objects.h"
#include "controls/scrollbar_paint.h"
#include "gdi/fonts.h"
#include "window/metrics.h"
#include "window/procs.h"
#include "window/rects.h"

#include <string>

namespace win16::controls {
namespace {

// One table for the whole process, built on first use. combo_box_proc fills it, reads it and
// empties it.
ControlObjects<ComboBox>& combo_boxes() {
    static ControlObjects<ComboBox> objects;
    return objects;
}

// The object is made before the lookup, so WM_NCCREATE already reaches handle(). The local shared
// pointer matters: a notification can make the parent destroy the window, and the nested
// WM_NCDESTROY then drops the table's pointer while the outer call is still running in the object.
LRESULT CALLBACK combo_box_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        DWORD style = cs ? static_cast<DWORD>(cs->style) : 0;
        combo_boxes().add(hwnd, std::make_shared<ComboBox>(hwnd, style));
    }
    std::shared_ptr<ComboBox> combo = combo_boxes().find(hwnd);
    if (!combo)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = combo->handle(message, wParam, lParam);
    if (message == WM_NCDESTROY)
        combo_boxes().remove(hwnd, combo.get());
    return result;
}

} // namespace

// The list keeps a reference to items_, so items_ must stay declared before list_: members are
// built in the order of their declaration.
ComboBox::ComboBox(HWND hwnd, DWORD style)
    : hwnd_(hwnd), items_((style & CBS_SORT) != 0),
      list_(std::make_shared<ComboList>(hwnd, items_, *this)) {}

// ---- Geometry and drawing ----

int ComboBox::cell_height() const {
    return std::max(1, gdi::font_metrics(font_).height);
}

int ComboBox::item_height() const {
    return list_row_height(cell_height());
}

int ComboBox::rows() const {
    // The height left after the field and the 2 pixels that list_rect() adds back, in whole rows.
    // With a dropped height of 100, a field of 20 and rows of 16, 78 / 16 gives 4 rows. A height
    // too small for any row still gives 1.
    int list = dropped_height_ - field_height(cell_height()) - 2;
    return std::max(1, list / item_height());
}

Rect ComboBox::list_rect() const {
    RECT rc;
    GetWindowRect(hwnd_, &rc);
    int height = rows() * item_height() + 2;
    // A list 66 high under a field from 430 to 450 would end at 516. On a screen 480 high it goes
    // above instead, from 364 to 430. If it fits on neither side it stays below.
    int top = rc.bottom;
    // Above the field when there is no room below.
    if (top + height > window::metric(SM_CYSCREEN) && rc.top - height >= 0)
        top = rc.top - height;
    return {rc.left, top, rc.right, top + height};
}

// Needed whenever the field's height may have changed, as after a new font. The width is passed
// back unchanged because SWP_NOSIZE would also discard the height.
void ComboBox::fit_height() {
    RECT rc;
    GetWindowRect(hwnd_, &rc);
    // WM_WINDOWPOSCHANGING keeps the height asked for and trims the window to the field.
    SetWindowPos(hwnd_, 0, 0, 0, rc.right - rc.left, dropped_height_,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ComboBox::redraw() {
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void ComboBox::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT rc;
    GetClientRect(hwnd_, &rc);
    const std::string* text = items_.text(items_.selection());
    FieldLook look;
    look.text = text ? std::string_view(*text) : std::string_view();
    // Tells a selected item whose text is empty from no selection at all.
    look.has_selection = text != nullptr;
    look.focused = GetFocus() == hwnd_;
    look.enabled = IsWindowEnabled(hwnd_) != FALSE;
    look.button_pushed = button_pushed_;
    look.font = font_;
    look.background = parent_brush(hwnd_, dc, CTLCOLOR_LISTBOX);
    paint_field(dc, {rc.right, rc.bottom}, look);
    EndPaint(hwnd_, &ps);
}

// The parent's code runs inside this call and may destroy the combo box, reopen the list or move
// the focus. A caller with work left must stop on false and check again any state it relied on.
bool ComboBox::notify(WORD code) {
    HWND parent = GetParent(hwnd_);
    if (parent)
        window::send(parent, WM_COMMAND, GetWindowWord(hwnd_, GWW_ID), MAKELPARAM(hwnd_, code));
    return !destroyed_;
}

// ---- The list ----

void ComboBox::open_list(bool by_mouse) {
    if (list_->is_open() || !IsWindowEnabled(hwnd_))
        return;
    // Taking the focus sends CBN_SETFOCUS, and the parent may answer by destroying the combo box
    // or moving the focus on, so both are checked again.
    if (GetFocus() != hwnd_) {
        SetFocus(hwnd_);
        if (destroyed_ || GetFocus() != hwnd_)
            return;
    }
    // The list is placed only after this returns, so a size or font that the parent sets while
    // handling CBN_DROPDOWN counts.
    if (!notify(CBN_DROPDOWN) || list_->is_open())
        return;
    button_pushed_ = by_mouse;
    list_->open(list_rect(), font_, item_height(), by_mouse);
    redraw();
}

void ComboBox::close_list(Close how, int index) {
    if (!list_->is_open())
        return;
    // Closed before any notification: if the parent's handler moves the focus or disables the
    // combo box, the nested close_list() finds the list shut and sends nothing twice.
    list_->close();
    button_pushed_ = false;
    redraw();
    if (how == Close::Quiet) {
        notify(CBN_CLOSEUP);
        return;
    }
    // With item 2 selected, choosing 5 sends CBN_SELCHANGE, CBN_SELENDOK and CBN_CLOSEUP; choosing
    // 2 again sends only the last two. The selection is stored first, so the parent's handler
    // already finds the new one.
    if (how == Close::Chosen && items_.valid(index) && index != items_.selection()) {
        items_.select(index);
        if (!notify(CBN_SELCHANGE))
            return;
    }
    if (!notify(how == Close::Chosen ? CBN_SELENDOK : CBN_SELENDCANCEL))
        return;
    notify(CBN_CLOSEUP);
}

void ComboBox::toggle_list() {
    if (list_->is_open())
        close_list(Close::Chosen, list_->highlight());
    else
        open_list(false);
}

void ComboBox::list_done(Outcome outcome, int index) {
    close_list(outcome == Outcome::Chosen ? Close::Chosen : Close::Cancelled, index);
}

void ComboBox::list_released() {
    if (button_pushed_) {
        button_pushed_ = false;
        redraw();
    }
}

void ComboBox::select_by_user(int index) {
    if (index == items_.selection())
        return;
    items_.select(index);
    redraw();
    // Comes last, so nothing here touches the window after the parent has run.
    notify(CBN_SELCHANGE);
}

void ComboBox::contents_changed() {
    redraw();
    list_->items_changed();
}

// ---- Messages ----

LRESULT ComboBox::create(const CREATESTRUCT& cs) {
    // Only drop-down lists: no edit field.
    if ((cs.style & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST)
        return -1;
    // Returning -1 from WM_CREATE makes the creation of the window fail.
    if (!list_->create((cs.style & WS_VSCROLL) != 0))
        return -1;
    // The scroll bars asked for are the list's; the box itself has none.
    SetWindowLong(hwnd_, GWL_STYLE, static_cast<LONG>(cs.style & ~(WS_VSCROLL | WS_HSCROLL)));
    // Must be set before fit_height(), which asks for this height.
    dropped_height_ = cs.cy;
    fit_height();
    return 0;
}

LRESULT ComboBox::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return create(*reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_DESTROY: list_->destroy(); return 0;
    case WM_NCDESTROY: destroyed_ = true; break;
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        int field = field_height(cell_height());
        // A request for exactly the field's height leaves dropped_height_ alone. With a field of
        // 20, sizing to 100 stores 100 and makes the window 20 high; a caller that later passes 20
        // back, say to change only the width, keeps the 100.
        if (pos && !(pos->flags & SWP_NOSIZE) && pos->cy != field) {
            dropped_height_ = pos->cy;
            pos->cy = static_cast<INT>(field);
        }
        return 0;
    }
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        // Set before fit_height(), so that the window is trimmed to the new font's field.
        font_ = static_cast<HFONT>(wParam);
        fit_height();
        if (LOWORD(lParam))
            redraw();
        return 0;
    case WM_GETFONT: return font_;
    case WM_GETTEXT: return get_text(wParam, lParam);
    case WM_GETTEXTLENGTH: {
        const std::string* text = items_.text(items_.selection());
        return text ? static_cast<LRESULT>(text->size()) : 0;
    }
    case WM_SETFOCUS:
        redraw();
        notify(CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Closes first, so the parent gets the list's closing notifications before CBN_KILLFOCUS.
        // close_list() does not report a combo box destroyed on the way, hence the check of
        // destroyed_.
        close_list(Close::Cancelled);
        if (destroyed_)
            return 0;
        redraw();
        notify(CBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (!wParam)
            close_list(Close::Cancelled);
        redraw();
        return 0;
    case WM_SHOWWINDOW:
        if (!wParam)
            close_list(Close::Cancelled);
        return 0;
    case WM_CANCELMODE: close_list(Close::Cancelled); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (list_->is_open())
            close_list(Close::Chosen, list_->highlight());
        else
            open_list(true);
        return 0;
    case WM_KEYDOWN: key_down(wParam); return 0;
    case WM_SYSKEYDOWN:
        // Other Alt keys go on to DefWindowProc, which handles the menu and system keys.
        if (sys_key_down(wParam, lParam))
            return 0;
        break;
    case WM_CHAR: char_typed(static_cast<unsigned char>(wParam)); return 0;
    case WM_GETDLGCODE: return dialog_code(lParam);
    default:
        if (message >= CB_GETEDITSEL && message <= CB_FINDSTRINGEXACT)
            return list_message(message, wParam, lParam);
        break;
    }
    return DefWindowProc(hwnd_, message, wParam, lParam);
}

void register_combobox_class() {
    WNDCLASS wc{};
    // Without CS_DBLCLKS a quick second press arrives as another WM_LBUTTONDOWN.
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = combo_box_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "COMBOBOX";
    window::mark_layer_proc(combo_box_proc);
    RegisterClass(&wc);
    register_combo_list_class();
}

} // namespace win16::controls
