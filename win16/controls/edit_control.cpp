// The edit's text messages, notifications, focus, font and painting.
#include "controls/edit_control.h"

#include "controls/edit_paint.h"
#include "core/trace.h"
#include "gdi/fonts.h"

#include <algorithm>
#include <cstring>

namespace win16::controls {
namespace {

// A password field shows each character as the password character alone
// in a cell of its own: its ink, then one column of space, so that the
// characters can be counted whatever the font (as in Windows 3.1's dialogs)
// and the caret at the start of a cell stands clear of the one before.
PasswordCell password_cell(HFONT font, char password_char) {
    std::string_view c(&password_char, 1);
    gdi::InkColumns ink = gdi::ink_columns(font, c);
    if (ink.width() == 0) // a blank: its own width
        return {gdi::text_extent(font, c).width + 1, 0};
    return {ink.width() + 1, -ink.left};
}

EditView::Measure measure_in(HFONT font, char password_char) {
    if (password_char) {
        int cell = password_cell(font, password_char).width;
        return [cell](std::string_view shown) { return static_cast<int>(shown.size()) * cell; };
    }
    return [font](std::string_view text) { return gdi::text_extent(font, text).width; };
}

int line_height_of(HFONT font) {
    return gdi::font_metrics(font).height;
}

} // namespace

EditControl::EditControl(HWND hwnd, const CREATESTRUCT& create)
    : hwnd_(hwnd), view_(measure_in(0, 0), line_height_of(0)) {
    if (create.style & ES_PASSWORD) {
        password_char_ = '*';
        secret_ = true;
        view_.set_font(measure_in(0, password_char_), line_height_of(0));
    }
    // The text of CreateWindow, without notifications: the parent does not
    // know this window yet. A text beyond the capacity leaves the edit empty.
    if (create.lpszName && !IS_INTRESOURCE(create.lpszName)) {
        WipedString text = EditText::convert(create.lpszName, case_of(create.style));
        text_.assign(text);
        wipe(text);
    }
}

DWORD EditControl::style() const {
    return alive() ? static_cast<DWORD>(GetWindowLong(hwnd_, GWL_STYLE)) : 0;
}

EditText::Case EditControl::case_of(DWORD style) {
    return style & ES_UPPERCASE   ? EditText::Case::Upper
           : style & ES_LOWERCASE ? EditText::Case::Lower
                                  : EditText::Case::Keep;
}

std::string EditControl::shown() const {
    return is_password() ? std::string(text_.size(), password_char_)
                         : std::string(std::string_view(text_.text()));
}

// A password field shows only its length: its text is never copied here.
std::string EditControl::shown_after(std::string_view replacement) const {
    size_t start = text_.selection_start();
    size_t end = text_.selection_end();
    if (is_password())
        return std::string(text_.size() - (end - start) + replacement.size(), password_char_);
    std::string after(std::string_view(text_.text()));
    after.replace(start, end - start, replacement);
    return after;
}

// Without ES_AUTOHSCROLL the text must fit in the field: the longest start
// of text, at most `most` long, that still does.
size_t EditControl::fitting(std::string_view text, size_t most) const {
    if (has(ES_AUTOHSCROLL) || view_.fits(shown_after(text.substr(0, most))))
        return most;
    size_t lo = 0, hi = most;
    while (lo < hi) {
        size_t mid = lo + (hi - lo + 1) / 2;
        if (view_.fits(shown_after(text.substr(0, mid))))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// Typed, pasted or EM_REPLACESEL text in place of the selection: as much
// of it as the limit and the field let in, EN_MAXTEXT when some stays out.
void EditControl::insert(std::string_view typed) {
    WipedString text = EditText::convert(typed, text_case());
    size_t n = fitting(text, std::min(text.size(), text_.room()));
    bool refused = n < text.size();
    // Text that cannot go in at all leaves the selection as it was.
    bool changes = n > 0 || (text.empty() && text_.has_selection());
    if (changes) {
        text_.replace_selection(std::string_view(text).substr(0, n));
        modified_ = true;
    }
    wipe(text);
    if (refused)
        notify(EN_MAXTEXT);
    if (changes && alive())
        changed();
}

void EditControl::erase(bool forward) {
    if (forward ? text_.erase_forward() : text_.erase_backward()) {
        modified_ = true;
        changed();
    }
}

void EditControl::erase_selection() {
    if (!text_.has_selection())
        return;
    text_.replace_selection({});
    modified_ = true;
    changed();
}

// EN_UPDATE comes when the text has changed but before it shows, EN_CHANGE
// after it shows.
void EditControl::changed() {
    bool scrolled = reveal_caret();
    notify(EN_UPDATE);
    if (scrolled)
        notify(EN_HSCROLL);
    redraw();
    notify(EN_CHANGE);
}

void EditControl::moved() {
    if (reveal_caret())
        notify(EN_HSCROLL);
    redraw();
}

bool EditControl::reveal_caret() {
    // Without ES_AUTOHSCROLL the text fits, so the view never moves.
    return has(ES_AUTOHSCROLL) && view_.reveal(shown(), text_.caret());
}

void EditControl::redraw() {
    if (!alive())
        return;
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
}

void EditControl::notify(WORD code) {
    if (!alive())
        return;
    SendMessage(GetParent(hwnd_), WM_COMMAND, GetWindowWord(hwnd_, GWW_ID),
                MAKELPARAM(hwnd_, code));
}

// As in Windows 3.1, WM_SETTEXT is not held to the limit, clears the
// modified flag and tells the parent of the change like typing does.
LRESULT EditControl::set_text(LPCSTR text) {
    WipedString converted = EditText::convert(text ? text : "", text_case());
    bool assigned = text_.assign(converted);
    wipe(converted);
    if (!assigned) {
        notify(EN_ERRSPACE);
        return FALSE;
    }
    modified_ = false;
    view_.scroll_home();
    changed();
    return TRUE;
}

LRESULT EditControl::get_text(WPARAM size, LPARAM buffer) const {
    auto* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0)
        return 0;
    size_t n = std::min<size_t>(text_.size(), size - 1u);
    std::memcpy(out, text_.text().data(), n);
    out[n] = '\0';
    // The program gets the text; the trace of whatever it was asked by shows "***".
    if (secret_)
        trace::mark_secret(out, size);
    return static_cast<LRESULT>(n);
}

// Win16 EM_SETSEL: lParam is MAKELPARAM(start, end), an end of -1 (or past
// the text) meaning its end and a start of -1 no selection; wParam non-zero
// leaves the view where it is.
LRESULT EditControl::set_selection(WPARAM no_scroll, LPARAM range) {
    WORD start = LOWORD(range);
    WORD end = HIWORD(range);
    if (start == 0xFFFF)
        text_.move_caret(text_.caret(), false);
    else
        text_.select(start, end);
    if (no_scroll)
        redraw();
    else
        moved();
    return TRUE;
}

void EditControl::set_password_char(char c) {
    password_char_ = c;
    if (c)
        secret_ = true;
    view_.set_font(measure_in(font_, c), line_height_of(font_));
    view_.scroll_home();
    moved();
}

void EditControl::set_style_bit(DWORD bit, bool on) {
    DWORD s = style();
    SetWindowLong(hwnd_, GWL_STYLE, static_cast<LONG>(on ? s | bit : s & ~bit));
}

void EditControl::set_font(HFONT font, bool redraw_now) {
    font_ = font;
    view_.set_font(measure_in(font, password_char_), line_height_of(font));
    view_.scroll_home();
    reveal_caret();
    if (redraw_now)
        redraw();
}

void EditControl::resized() {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    view_.set_client(rc.right, rc.bottom);
    reveal_caret();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// Windows 3.1 hides the selection of an edit without the focus, unless
// ES_NOHIDESEL.
void EditControl::focus_changed(bool gained) {
    focused_ = gained;
    if (!gained)
        end_tracking();
    redraw();
    notify(gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

void EditControl::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (!dc) {
        EndPaint(hwnd_, &ps);
        return;
    }
    HGDIOBJ old_font = SelectObject(dc, font_ ? font_ : GetStockObject(SYSTEM_FONT));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    auto brush = static_cast<HBRUSH>(
        SendMessage(GetParent(hwnd_), WM_CTLCOLOR, dc, MAKELPARAM(hwnd_, CTLCOLOR_EDIT)));
    HBRUSH own = brush ? HBRUSH{0} : CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    if (alive()) {
        bool enabled = IsWindowEnabled(hwnd_);
        bool selection = enabled && (focused_ || has(ES_NOHIDESEL));
        std::string text = shown();
        EditPicture picture;
        picture.shown = text;
        if (is_password())
            picture.cell = password_cell(font_, password_char_);
        picture.enabled = enabled;
        if (selection) {
            picture.highlight_start = text_.selection_start();
            picture.highlight_end = text_.selection_end();
        }
        // The caret does not blink here, so it would stand on the highlight
        // for good: it shows only while nothing is selected.
        if (enabled && focused_ && !text_.has_selection())
            picture.caret = text_.caret();
        RECT rc;
        GetClientRect(hwnd_, &rc);
        paint_edit(dc, view_, picture, own ? own : brush, rc.right, rc.bottom);
    }
    SelectObject(dc, old_font);
    if (own)
        DeleteObject(own);
    EndPaint(hwnd_, &ps);
}

LRESULT EditControl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: resized(); return 0;
    case WM_SIZE: resized(); return 0;
    case WM_SETTEXT: return set_text(reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT: return get_text(wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(text_.size());
    case WM_SETFONT: set_font(static_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return font_;
    case WM_SETFOCUS: focus_changed(true); return 0;
    case WM_KILLFOCUS: focus_changed(false); return 0;
    case WM_ENABLE:
        if (!wParam)
            end_tracking();
        redraw();
        return 0;
    case WM_ERASEBKGND: return 1; // WM_PAINT fills all of the field
    case WM_PAINT: paint(); return 0;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_KEYDOWN: key_down(wParam); return 0;
    case WM_CHAR: character(static_cast<unsigned char>(wParam)); return 0;
    case WM_LBUTTONDOWN: button_down(wParam, lParam); return 0;
    case WM_LBUTTONDBLCLK: double_click(lParam); return 0;
    case WM_MOUSEMOVE: mouse_moved(lParam); return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
    case WM_DESTROY: end_tracking(); return 0;
    case WM_COPY: copy(); return 0;
    case WM_CUT: cut(); return 0;
    case WM_PASTE: paste(); return 0;
    case WM_CLEAR:
        if (!has(ES_READONLY))
            erase_selection();
        return 0;
    case EM_GETSEL:
        return MAKELONG(static_cast<WORD>(text_.selection_start()),
                        static_cast<WORD>(text_.selection_end()));
    case EM_SETSEL: return set_selection(wParam, lParam);
    case EM_REPLACESEL: insert(lParam ? reinterpret_cast<LPCSTR>(lParam) : ""); return 0;
    case EM_GETMODIFY: return modified_;
    case EM_SETMODIFY: modified_ = wParam != 0; return 0;
    case EM_GETLINECOUNT: return 1;
    case EM_LINELENGTH:
        // -1: the characters of the line that are not selected.
        if (wParam == 0xFFFF)
            return static_cast<LRESULT>(text_.size() - text_.selection().size());
        return static_cast<LRESULT>(text_.size());
    case EM_LIMITTEXT: text_.set_limit(wParam); return 0;
    case EM_SETREADONLY: set_style_bit(ES_READONLY, wParam != 0); return TRUE;
    case EM_SETPASSWORDCHAR: set_password_char(static_cast<char>(LOBYTE(wParam))); return 0;
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(password_char_);
    default: return DefWindowProc(hwnd_, message, wParam, lParam);
    }
}

} // namespace win16::controls
