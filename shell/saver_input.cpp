// Saver input handling and close.
#include "shell/saver_input.h"

#include "password/prompt.h"
#include "shell/entry.h"

#define MOVE_TOLERANCE 3 // city-block pixels the cursor may drift from the reference

BOOL CursorReferenceValid;
POINT CursorReference;
BOOL CloseInProgress;

static INT Distance(INT a, INT b) {
    INT d = (INT)(a - b);

    return (INT)(d < 0 ? -d : d);
}

// Asks for the password if needed and closes the window once it may.
static LRESULT CloseSequence(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (CloseInProgress)
        return 0;
    CloseInProgress = TRUE;
    if (VerifyPasswordOnClose(SaverWindow)) {
        PostMessage(hwnd, WM_CLOSE, 0, 0L);
    } else {
        CloseInProgress = FALSE;
        SetFocus(hwnd);
        if (message == WM_MOUSEMOVE)
            CursorReferenceValid = FALSE;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The first movement only captures the reference; later ones are measured
// from it, so small movements that drift away add up.
static LRESULT MouseMovement(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    POINT pt;

    if (!CursorReferenceValid) {
        GetCursorPos(&CursorReference);
        CursorReferenceValid = TRUE;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    GetCursorPos(&pt);
    if ((INT)(Distance(pt.x, CursorReference.x) + Distance(pt.y, CursorReference.y)) <=
        MOVE_TOLERANCE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    return CloseSequence(hwnd, message, wParam, lParam);
}

// One pixel up and to the right, or up and to the left when the first move
// took on neither axis.
static void NudgeCursor(void) {
    POINT ptStart, ptMoved;
    INT x;

    GetCursorPos(&ptStart);
    SetCursorPos((INT)(ptStart.x + 1), (INT)(ptStart.y + 1));
    GetCursorPos(&ptMoved);
    if (ptMoved.x != ptStart.x + 1 && ptMoved.y != ptStart.y + 1)
        x = (INT)(ptStart.x - 1);
    else
        x = (INT)(ptStart.x + 1);
    SetCursorPos(x, (INT)(ptStart.y - 1));
}

LRESULT SaverDefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY: PostQuitMessage(0); break;

    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
        if (wParam == 0)
            return MouseMovement(hwnd, message, wParam, lParam);
        break;

    case WM_SETCURSOR: SetCursor(0); break;

    case WM_NCACTIVATE:
        // Refusing deactivation keeps the saver on top; while the close
        // sequence runs the password prompt must be able to take it.
        if (wParam == 0 && !CloseInProgress)
            return 0;
        break;

    case WM_SYSCOMMAND:
        if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE)
            return 0;
        break;

    case WM_MOUSEMOVE: return MouseMovement(hwnd, message, wParam, lParam);

    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: NudgeCursor(); return CloseSequence(hwnd, message, wParam, lParam);

    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return CloseSequence(hwnd, message, wParam, lParam);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
