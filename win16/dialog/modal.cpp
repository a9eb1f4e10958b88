// DialogBox and EndDialog: dialog boxes run modally.
//
// The dialog manager: create_dialog.h builds a dialog from its template;
// dialog_class.cpp and default_processing.cpp are the dialog window's
// procedure (what DefDlgProc does); keyboard.cpp is IsDialogMessage;
// dialog_items.cpp the calls on controls by id; message_box.cpp MessageBox.
// The system menu is in menu/, the message-filter hooks in hooks/. Each
// says at its top what the program may rely on.
//
// What the program may rely on:
// - DialogBox builds the dialog from the instance's template (create_dialog.h
//   says how), then runs a loop of its own until EndDialog, and returns
//   EndDialog's value. -1 when the template cannot be found or the dialog
//   cannot be made; a dialog ended during WM_INITDIALOG is never shown and
//   its loop never runs.
// - The owner (its top-level window) is disabled while the dialog runs and
//   enabled again before the dialog is destroyed, so that the activation
//   goes back to it. A child window given as owner stands for its top-level
//   window.
// - A dialog that is still hidden when its loop first runs out of messages
//   is shown then (SW_SHOWNORMAL), as Windows shows a modal dialog whose
//   procedure did not.
// - The loop keeps every window's messages moving, timers included. Each
//   message it takes goes first to the WH_MSGFILTER hooks with
//   MSGF_DIALOGBOX, and is dropped when a hook returns non-zero; then to
//   IsDialogMessage, and if that does not take it, to TranslateMessage and
//   DispatchMessage.
// - A dialog procedure may run another DialogBox or a MessageBox: the loops
//   nest, and the inner one keeps the outer dialog's messages moving too.
// - EndDialog only marks the dialog as ended, with its value; the dialog
//   stays on the screen until its loop sees the mark, after the message
//   being handled.
// - A WM_QUIT ends the loop, and is posted again for the loop outside;
//   DialogBox then destroys the dialog and returns 0, as it does when the
//   dialog window is destroyed without EndDialog.
#include "dialog/modal.h"

#include "core/faults.h"
#include "core/trace.h"
#include "dialog/create_dialog.h"
#include "dialog/keyboard.h"
#include "dialog/navigation.h"
#include "hooks/msg_filter.h"
#include "kernel/procs.h"
#include "window/create.h"
#include "window/queue.h"
#include "window/state.h"
#include "window/window_pos.h"

namespace win16::dialog {
namespace {

window::WindowTree& tree() {
    return window::state().tree;
}

// Disables the owner for as long as it lives, if the owner was enabled.
class DisabledOwner {
  public:
    explicit DisabledOwner(HWND owner) {
        window::Window* w = owner ? tree().find(owner) : nullptr;
        if (w && w->enabled()) {
            owner_ = owner;
            EnableWindow(owner, FALSE);
        }
    }
    ~DisabledOwner() {
        if (owner_)
            EnableWindow(owner_, TRUE);
    }
    DisabledOwner(const DisabledOwner&) = delete;
    DisabledOwner& operator=(const DisabledOwner&) = delete;

  private:
    HWND owner_ = 0;
};

bool ended(HWND hwnd) {
    Dialog* d = find_dialog(hwnd);
    return !d || d->ended;
}

void run_loop(HWND hwnd) {
    bool idle_once = false;
    window::ModalLoop loop;
    loop.done = [hwnd] { return ended(hwnd); };
    loop.filter = [hwnd](MSG& msg) {
        if (!hooks::call_msg_filter(MSGF_DIALOGBOX, msg) && !is_dialog_message(hwnd, msg)) {
            window::translate_message(msg);
            window::dispatch_message(msg);
        }
        place_default_border(hwnd);
        return true;
    };
    loop.idle = [hwnd, &idle_once] {
        if (idle_once)
            return;
        idle_once = true;
        window::Window* w = tree().find(hwnd);
        if (w && !w->visible() && !ended(hwnd))
            window::show_window(hwnd, SW_SHOWNORMAL);
    };
    window::run_modal_loop(loop);
}

HWND top_level_of(HWND hwnd) {
    window::Window* w = hwnd ? tree().find(hwnd) : nullptr;
    return w ? tree().top_level(*w).handle : hwnd;
}

} // namespace

INT run_modal_dialog(const resources::DialogTemplate& tpl, HINSTANCE instance, HWND owner,
                     Procedure proc, LPARAM param) {
    owner = top_level_of(owner);
    HWND hwnd = create_dialog(tpl, instance, owner, proc, param);
    if (!hwnd)
        return -1;
    INT result = 0;
    {
        DisabledOwner disabled(ended(hwnd) ? HWND{0} : owner);
        if (!ended(hwnd))
            run_loop(hwnd);
        if (Dialog* d = find_dialog(hwnd); d && d->ended)
            result = d->result;
    }
    window::destroy_window(hwnd);
    return result;
}

} // namespace win16::dialog

using namespace win16;
using namespace win16::dialog;

INT WINAPI DialogBox(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc) {
    trace::Call call("DialogBox", hInstance, lpszTemplate, hwndOwner,
                     trace::Raw{proc_name(reinterpret_cast<FARPROC>(dlgprc))});
    if (faults::should_fail("DialogBox"))
        return call.result(INT{-1});
    std::optional<resources::DialogTemplate> tpl = resources::find_dialog(hInstance, lpszTemplate);
    if (!tpl)
        return call.result(INT{-1});
    return call.result(run_modal_dialog(*tpl, hInstance, hwndOwner, Procedure{dlgprc, nullptr}, 0));
}

void WINAPI EndDialog(HWND hwndDlg, INT nResult) {
    trace::Call call("EndDialog", hwndDlg, nResult);
    if (Dialog* d = find_dialog(hwndDlg)) {
        d->ended = true;
        d->result = nResult;
    }
}
