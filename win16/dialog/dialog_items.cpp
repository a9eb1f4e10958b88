// The calls on a dialog's controls by id.
//
// What the program may rely on:
// - GetDlgItem looks among the dialog's own children; ids compare as 16-bit
//   numbers, so -1 finds a control whose id is 0xFFFF.
// - SetDlgItemText and GetDlgItemText go through WM_SETTEXT and WM_GETTEXT;
//   GetDlgItemText always ends the buffer with a NUL (an empty text when
//   there is no such control) and returns the length it read.
// - SetDlgItemInt writes the number signed or unsigned in 16 bits.
//   GetDlgItemInt reads it back by the Windows 3.1 rules (dialog_int.h);
//   on failure it returns 0 and, if lpfTranslated is not NULL, FALSE there.
// - CheckDlgButton and IsDlgButtonChecked are BM_SETCHECK and BM_GETCHECK;
//   the calls on a control that does not exist do nothing and return 0.
// - The text of a password edit (ES_PASSWORD) never reaches the trace.
#include "core/trace.h"
#include "dialog/dialog_controls.h"
#include "dialog/dialog_int.h"
#include "text/ansi.h"
#include "window/message_trace.h"
#include "window/procs.h"
#include "window/state.h"

#include <algorithm>
#include <optional>
#include <string>

namespace win16::dialog {
namespace {

// An edit (of the EDIT class, or one that takes EM_SETSEL) with ES_PASSWORD.
bool is_password_edit(HWND h) {
    window::Window* w = window::state().tree.find(h);
    if (!w || !w->window_class || !(w->style & ES_PASSWORD))
        return false;
    return text::compare_no_case(w->window_class->name, "EDIT") == 0 ||
           (dialog_code(h) & DLGC_HASSETSEL);
}

std::string text_arg(const char* text) {
    if (!text)
        return "0";
    return trace::is_secret(text) ? "\"***\"" : trace::quote(text);
}

bool takes_text(UINT message) {
    switch (message) {
    case WM_SETTEXT:
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_FINDSTRING:
    case CB_SELECTSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_DIR: return true;
    default: return false;
    }
}

bool gives_text(UINT message) {
    return message == WM_GETTEXT || message == CB_GETLBTEXT;
}

} // namespace
} // namespace win16::dialog

using namespace win16;
using namespace win16::dialog;

HWND WINAPI GetDlgItem(HWND hwndDlg, INT idControl) {
    trace::Call call("GetDlgItem", hwndDlg, idControl);
    return call.result(dialog_item(hwndDlg, idControl));
}

INT WINAPI GetDlgCtrlID(HWND hwnd) {
    trace::Call call("GetDlgCtrlID", hwnd);
    window::Window* w = window::state().tree.find(hwnd);
    return call.result(w && w->is_child() ? static_cast<INT>(w->id) : INT{0});
}

LRESULT WINAPI SendDlgItemMessage(HWND hwndDlg, INT idControl, UINT uMsg, WPARAM wParam,
                                  LPARAM lParam) {
    HWND h = dialog_item(hwndDlg, idControl);
    bool secret = h && (uMsg == WM_SETTEXT || uMsg == WM_GETTEXT) && is_password_edit(h);
    auto* text = reinterpret_cast<const char*>(lParam);
    trace::Raw shown = window::traced_lparam(h, uMsg, lParam);
    if (takes_text(uMsg) && !IS_INTRESOURCE(text))
        shown.text = secret ? "\"***\"" : text_arg(text);
    std::optional<trace::Call> call;
    if (gives_text(uMsg) && text)
        call.emplace("SendDlgItemMessage", hwndDlg, idControl, uMsg, wParam,
                     trace::Deferred{[text] { return text_arg(text); }});
    else
        call.emplace("SendDlgItemMessage", hwndDlg, idControl, uMsg, wParam, shown);
    if (!h)
        return call->result(LRESULT{0});
    if (secret && uMsg == WM_GETTEXT)
        trace::mark_secret(text, wParam);
    return call->result(window::send(h, uMsg, wParam, lParam));
}

void WINAPI SetDlgItemText(HWND hwndDlg, INT idControl, LPCSTR lpsz) {
    HWND h = dialog_item(hwndDlg, idControl);
    std::optional<trace::Call> call;
    if (h && is_password_edit(h))
        call.emplace("SetDlgItemText", hwndDlg, idControl, trace::Secret{});
    else
        call.emplace("SetDlgItemText", hwndDlg, idControl, lpsz);
    if (h)
        window::send(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpsz));
}

INT WINAPI GetDlgItemText(HWND hwndDlg, INT idControl, LPSTR lpsz, INT cbMax) {
    trace::Call call("GetDlgItemText", hwndDlg, idControl, trace::OutText{lpsz}, cbMax);
    if (!lpsz || cbMax <= 0)
        return call.result(INT{0});
    lpsz[0] = '\0';
    HWND h = dialog_item(hwndDlg, idControl);
    if (!h)
        return call.result(INT{0});
    auto size = static_cast<size_t>(cbMax);
    if (is_password_edit(h))
        trace::mark_secret(lpsz, size);
    else
        trace::clear_secret(lpsz, size);
    LRESULT n =
        window::send(h, WM_GETTEXT, static_cast<WPARAM>(cbMax), reinterpret_cast<LPARAM>(lpsz));
    n = std::clamp<LRESULT>(n, 0, cbMax - 1);
    lpsz[n] = '\0';
    return call.result(static_cast<INT>(n));
}

void WINAPI SetDlgItemInt(HWND hwndDlg, INT idControl, UINT uValue, BOOL fSigned) {
    trace::Call call("SetDlgItemInt", hwndDlg, idControl, uValue, fSigned);
    if (HWND h = dialog_item(hwndDlg, idControl)) {
        std::string text = format_dialog_int(uValue, fSigned != 0);
        window::send(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

UINT WINAPI GetDlgItemInt(HWND hwndDlg, INT idControl, BOOL* lpfTranslated, BOOL fSigned) {
    trace::Call call("GetDlgItemInt", hwndDlg, idControl, trace::Deferred{[lpfTranslated] {
                         return lpfTranslated ? std::to_string(*lpfTranslated) : std::string("0");
                     }},
                     fSigned);
    HWND h = dialog_item(hwndDlg, idControl);
    std::optional<UINT> value = h ? parse_dialog_int(control_text(h), fSigned != 0) : std::nullopt;
    if (lpfTranslated)
        *lpfTranslated = value.has_value();
    return call.result(value.value_or(UINT{0}));
}

void WINAPI CheckDlgButton(HWND hwndDlg, INT idButton, UINT uCheck) {
    trace::Call call("CheckDlgButton", hwndDlg, idButton, uCheck);
    if (HWND h = dialog_item(hwndDlg, idButton))
        window::send(h, BM_SETCHECK, uCheck, 0);
}

UINT WINAPI IsDlgButtonChecked(HWND hwndDlg, INT idButton) {
    trace::Call call("IsDlgButtonChecked", hwndDlg, idButton);
    HWND h = dialog_item(hwndDlg, idButton);
    return call.result(h ? static_cast<UINT>(window::send(h, BM_GETCHECK, 0, 0)) : UINT{0});
}
