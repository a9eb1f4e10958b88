// Help support: F1 in any dialog box posts the help message to the dialog.
#include "shell/entry.h"
#include "shell/exports.h"

// The first window at or above hwnd that is not a child.
static HWND HelpTarget(HWND hwnd) {
    HWND hwndTarget;

    for (;;) {
        hwndTarget = hwnd;
        if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
            break;
        hwnd = GetParent(hwnd);
        if (!hwnd)
            break;
    }
    return hwndTarget;
}

LRESULT CALLBACK HELPMESSAGEFILTERHOOKFUNCTION(INT nCode, WPARAM wParam, LPARAM lpMsg) {
    const MSG* lpmsg = (const MSG*)lpMsg;

    if (nCode < 0)
        return DefHookProc(nCode, wParam, lpMsg, &PreviousHelpHook);
    if (nCode > 0)
        return 0;
    if (lpmsg->message != WM_KEYDOWN || lpmsg->wParam != VK_F1)
        return DefHookProc(nCode, wParam, lpMsg, &PreviousHelpHook);

    // An F1 that no window received is consumed and goes nowhere.
    if (lpmsg->hwnd)
        PostMessage(HelpTarget(lpmsg->hwnd), HelpMessageId, 0, 0L);
    return 1;
}
