// Password prompt on close: the saver closes only for the right password.
#include "password/prompt.h"

#include <windowsx.h>

#include "password/encode.h"
#include "password/stored.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "shell/entry.h"
#include "shell/exports.h"

BOOL NoticeShowing;
BOOL NoticeEnding;
static BOOL WrongEntryWaiting;

// A wrong entry costs time: the notice, and with it the next attempt,
// comes only after this delay, while the lines go on moving.
#define IDT_WRONG_ENTRY 1
#define WRONG_ENTRY_DELAY 2000

#define KEY_LIST_SIZE 256

// Whether the key is in the section's key list, read with GetPrivateProfileString.
static BOOL IsKeyListed(LPCSTR lpszSection, LPCSTR lpszKey) {
    char szKeys[KEY_LIST_SIZE];
    LPCSTR lpsz;

    GetPrivateProfileString(lpszSection, NULL, "", szKeys, sizeof(szKeys), IniFileName);
    for (lpsz = szKeys; *lpsz; lpsz += lstrlen(lpsz) + 1)
        if (lstrcmpi(lpsz, lpszKey) == 0)
            return TRUE;
    return FALSE;
}

// The protection flag, read at each attempt, so that protection turned off
// by setup meanwhile counts. A failed read gives its default, so the default
// is what the start read: a saver that started protected stays so when the
// file can no longer be read. A 0 that may be a default counts only when a
// read with 1 as default gives 0 too, or when the section lists no flag.
static BOOL IsProtected(void) {
    UINT wFlag;

    // A name that did not load names no key: nothing says protection is off.
    if (!SectionName[0] || !ProtectedKeyName[0] || !IniFileName[0])
        return TRUE;
    wFlag = GetPrivateProfileInt(SectionName, ProtectedKeyName, (INT)SaverSettings.fPWProtected,
                                 IniFileName);
    if (wFlag || SaverSettings.fPWProtected)
        return wFlag != 0;
    wFlag = GetPrivateProfileInt(SectionName, ProtectedKeyName, 1, IniFileName);
    if (wFlag != 1)
        return wFlag != 0;
    return IsKeyListed(SectionName, ProtectedKeyName);
}

BOOL VerifyPasswordOnClose(HWND hwnd) {
    HINSTANCE hInstance;
    FARPROC lpfnPrompt;
    INT nResult;

    hInstance = GetWindowInstance(hwnd);
    if (!IsProtected())
        return TRUE;
    lpfnPrompt = MakeProcInstance((FARPROC)DLGGETPASSWORD, hInstance);
    if (!lpfnPrompt)
        return FALSE;
    nResult = DialogBox(hInstance, MAKEINTRESOURCE(DLG_GET_PASSWORD), hwnd, (DLGPROC)lpfnPrompt);
    FreeProcInstance(lpfnPrompt);
    return nResult == 1;
}

static void CentreOnScreen(HWND hDlg) {
    RECT rc;
    INT x, y;

    GetWindowRect(hDlg, &rc);
    x = (INT)(GetSystemMetrics(SM_CXSCREEN) / 2 + (INT)(rc.left - rc.right) / 2);
    y = (INT)(GetSystemMetrics(SM_CYSCREEN) / 2 + (INT)(rc.top - rc.bottom) / 2);
    MoveWindow(hDlg, x, y, (INT)(rc.right - rc.left), (INT)(rc.bottom - rc.top), FALSE);
}

static BOOL OnPromptInit(HWND hDlg) {
    SendDlgItemMessage(hDlg, IDC_PROMPT_ICON, STM_SETICON, (WPARAM)LoadIcon(0, IDI_EXCLAMATION),
                       0L);
    SetWindowText(hDlg, SaverDisplayName);
    CentreOnScreen(hDlg);
    PostMessage(GetDlgItem(hDlg, IDC_PASSWORD_FIELD), EM_LIMITTEXT, PASSWORD_MAX_CHARS, 0L);
    ShowWindow(hDlg, SW_SHOWNORMAL);
    EnableMenuItem(GetSystemMenu(hDlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
    return TRUE;
}

// A wrong password shows the notice and always ends the prompt.
static void ShowWrongPasswordNotice(HWND hDlg) {
    HINSTANCE hInstance;
    FARPROC lpfnNotice;

    NoticeShowing = TRUE;
    hInstance = GetWindowInstance(hDlg);
    lpfnNotice = MakeProcInstance((FARPROC)DLGINVALIDPASSWORD, hInstance);
    if (lpfnNotice) {
        DialogBox(hInstance, MAKEINTRESOURCE(DLG_INVALID_PASSWORD), hDlg, (DLGPROC)lpfnNotice);
        FreeProcInstance(lpfnNotice);
    }
    NoticeShowing = FALSE;
}

// Whether the typed text opens the saver. A missing key is no password only
// where the file can be read: a protected saver's own section then lists its
// flag. A password that cannot be read matches nothing.
static BOOL IsRightPassword(LPSTR lpszTyped) {
    char szStored[PASSWORD_BUFFER];
    STOREDPASSWORD nStored;
    BOOL fRight;

    nStored = ReadStoredPassword(szStored);
    EncodePassword(lpszTyped);
    if (nStored == StoredFound ||
        (nStored == StoredMissing && IsKeyListed(SectionName, ProtectedKeyName)))
        fRight = lstrcmpi(szStored, lpszTyped) == 0;
    else
        fRight = FALSE;
    WipePassword(szStored, sizeof(szStored));
    return fRight;
}

static void EndWrongEntry(HWND hDlg) {
    ShowWrongPasswordNotice(hDlg);
    EndDialog(hDlg, 0);
}

static BOOL OnPromptOk(HWND hDlg) {
    char szTyped[PASSWORD_BUFFER];
    BOOL fRight;

    szTyped[0] = '\0';
    GetDlgItemText(hDlg, IDC_PASSWORD_FIELD, szTyped, sizeof(szTyped));
    fRight = IsRightPassword(szTyped);
    WipePassword(szTyped, sizeof(szTyped));
    if (fRight) {
        EndDialog(hDlg, 1);
        return TRUE;
    }
    // Without a timer there is no delay to wait out; the entry is still wrong.
    if (SetTimer(hDlg, IDT_WRONG_ENTRY, WRONG_ENTRY_DELAY, NULL))
        WrongEntryWaiting = TRUE;
    else
        EndWrongEntry(hDlg);
    return FALSE;
}

static BOOL OnPromptTimer(HWND hDlg, WPARAM wParam) {
    if (wParam != IDT_WRONG_ENTRY || !WrongEntryWaiting)
        return FALSE;
    KillTimer(hDlg, IDT_WRONG_ENTRY);
    WrongEntryWaiting = FALSE;
    EndWrongEntry(hDlg);
    return TRUE;
}

INT_PTR CALLBACK DLGGETPASSWORD(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        // Reported as handled, so the prompt keeps the activation.
        return wParam == 0 && !NoticeShowing;

    case WM_INITDIALOG: return OnPromptInit(hDlg);

    case WM_TIMER: return OnPromptTimer(hDlg, wParam);

    case WM_COMMAND:
        // Neither OK nor Cancel cuts the delay of a wrong entry short.
        if (WrongEntryWaiting)
            return FALSE;
        if (GET_WM_COMMAND_ID(wParam, lParam) == IDOK)
            return OnPromptOk(hDlg);
        if (GET_WM_COMMAND_ID(wParam, lParam) == IDCANCEL)
            EndDialog(hDlg, 0);
        return FALSE;

    case WM_SYSCOMMAND:
        if (wParam == SC_NEXTWINDOW || wParam == SC_PREVWINDOW)
            return NoticeShowing ? FALSE : (INT_PTR)hDlg;
        if (wParam == SC_CLOSE || wParam == SC_TASKLIST || wParam == SC_HOTKEY)
            return TRUE;
        return FALSE;
    }
    return FALSE;
}

INT_PTR CALLBACK DLGINVALIDPASSWORD(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        NoticeEnding = FALSE;
        SendDlgItemMessage(hDlg, IDC_PROMPT_ICON, STM_SETICON, (WPARAM)LoadIcon(0, IDI_HAND), 0L);
        ShowWindow(hDlg, SW_SHOWNORMAL);
        SetWindowText(hDlg, SaverDisplayName);
        return TRUE;

    case WM_COMMAND:
        NoticeEnding = TRUE;
        EndDialog(hDlg, 1);
        return TRUE;

    case WM_NCACTIVATE: return wParam == 0 && !NoticeEnding;

    case WM_SYSCOMMAND:
        if (wParam == SC_NEXTWINDOW || wParam == SC_PREVWINDOW)
            return (INT_PTR)hDlg;
        if (wParam == SC_TASKLIST || wParam == SC_HOTKEY)
            return TRUE;
        return FALSE;
    }
    return FALSE;
}
