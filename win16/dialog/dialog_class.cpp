// The dialog window's procedure and its class.
//
// The dialog's procedure sees every message first. TRUE ends the message:
// the window's result is then what the procedure put at DWL_MSGRESULT, or
// the returned value itself for the messages that return one (WM_CTLCOLOR
// gives a brush this way). FALSE leaves the message to the dialog manager.
#include "dialog/dialog_class.h"

#include "core/trace.h"
#include "dialog/dialog.h"
#include "window/procs.h"
#include "window/state.h"

#include <cstring>

namespace win16::dialog {
namespace {

bool returns_value(UINT message) {
    switch (message) {
    case WM_CTLCOLOR:
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON: return true;
    default: return false;
    }
}

BOOL call_procedure(const Procedure& proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (proc.layer)
        return proc.layer->handle(hwnd, message, wParam, lParam);
    if (!proc.program)
        return FALSE;
    trace::ProgramScope program;
    return proc.program(hwnd, message, wParam, lParam);
}

LRESULT message_result(HWND hwnd) {
    window::Window* w = window::state().tree.find(hwnd);
    LONG result = 0;
    if (w && w->extra.size() >= sizeof result)
        std::memcpy(&result, w->extra.data() + DWL_MSGRESULT, sizeof result);
    return result;
}

} // namespace

LRESULT CALLBACK dialog_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Dialog* d = find_dialog(hwnd)) {
        Procedure proc = d->proc; // the record may go while the procedure runs
        BOOL handled = call_procedure(proc, hwnd, message, wParam, lParam);
        // The record is let go of in any case.
        if (handled && message != WM_NCDESTROY)
            return returns_value(message) ? LRESULT{handled} : message_result(hwnd);
    }
    return default_processing(hwnd, message, wParam, lParam);
}

void ensure_dialog_class() {
    const window::WindowClass* c = window::state().classes.find(dialog_class_name, 0);
    if (c && c->proc == dialog_window_proc)
        return;
    WNDCLASS wc{};
    // As Windows 3.1's dialog class: what a dialog covered comes back when it goes.
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = dialog_window_proc;
    wc.cbWndExtra = dialog_extra_bytes;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = dialog_class_name;
    window::mark_layer_proc(dialog_window_proc);
    RegisterClass(&wc);
}

} // namespace win16::dialog
