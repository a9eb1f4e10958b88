// Change-password dialog: sets, changes or clears the screen-saver password.
#include "password/change_password.h"

#include <windowsx.h>

#include "password/stored.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "shell/entry.h"
#include "shell/exports.h"

#define PASSWORD_HELP_CONTEXT 9000

char StoredPassword[PASSWORD_BUFFER];
BOOL HelpStarted;

// Filled on each WM_INITDIALOG and good only while that dialog exists. The handlers share them, so
// the code counts on one such dialog at a time.
static HWND hwndOldField, hwndNewField, hwndRetypeField, hwndOk;
static HWND hwndOldLabel, hwndNewLabel, hwndRetypeLabel;

static char PasswordNotSavedText[255];
static char PasswordNotReadText[255];

// Fixed when the dialog opens, by whether a password is stored.
static BOOL ChangingMode;

static BOOL IsChangingMode(void) {
    return ChangingMode;
}

// The labels follow their fields, so both show as greyed together.
static void EnableNewFields(BOOL fEnable) {
    EnableWindow(hwndNewField, fEnable);
    EnableWindow(hwndNewLabel, fEnable);
    EnableWindow(hwndRetypeField, fEnable);
    EnableWindow(hwndRetypeLabel, fEnable);
}

// Settles the mode for the dialog's whole life. With a password stored, only the old field is open
// at first; with none, the old field is shut and OK waits for a new password.
static BOOL OnInitDialog(HWND hDlg) {
    STOREDPASSWORD nStored;

    hwndOldField = GetDlgItem(hDlg, IDC_OLD_FIELD);
    hwndNewField = GetDlgItem(hDlg, IDC_NEW_FIELD);
    hwndRetypeField = GetDlgItem(hDlg, IDC_RETYPE_FIELD);
    hwndOk = GetDlgItem(hDlg, IDOK);
    hwndOldLabel = GetDlgItem(hDlg, IDC_OLD_LABEL);
    hwndNewLabel = GetDlgItem(hDlg, IDC_NEW_LABEL);
    hwndRetypeLabel = GetDlgItem(hDlg, IDC_RETYPE_LABEL);

    // 20 characters and the terminating zero fill the 21-byte buffers exactly, so a typed password
    // is read back whole.
    PostMessage(hwndOldField, EM_LIMITTEXT, PASSWORD_MAX_CHARS, 0L);
    PostMessage(hwndNewField, EM_LIMITTEXT, PASSWORD_MAX_CHARS, 0L);
    PostMessage(hwndRetypeField, EM_LIMITTEXT, PASSWORD_MAX_CHARS, 0L);

    // StoredPassword receives the encoded form. It is left empty both for a missing key and for a
    // failed read, so the result in nStored has to tell these apart below.
    nStored = ReadStoredPassword(StoredPassword);
    ChangingMode = StoredPassword[0] != '\0';
    LoadString(SaverInstance, IDS_PASSWORD_NOT_SAVED, PasswordNotSavedText,
               sizeof(PasswordNotSavedText));

    // A password that cannot be read is not "no password": setting one now
    // would replace it without the old one.
    if (nStored == StoredUnreadable) {
        LoadString(SaverInstance, IDS_PASSWORD_NOT_READ, PasswordNotReadText,
                   sizeof(PasswordNotReadText));
        MessageBox(hDlg, PasswordNotReadText, ChangePasswordCaption, MB_OK | MB_ICONHAND);
        EndDialog(hDlg, 0);
        return FALSE;
    }
    if (IsChangingMode()) {
        EnableNewFields(FALSE);
        SetFocus(hwndOldField);
    } else {
        EnableWindow(hwndOldField, FALSE);
        EnableWindow(hwndOldLabel, FALSE);
        // The default button moves to Cancel before OK is disabled, so that Enter does not rest on
        // a disabled button.
        SendMessage(hDlg, DM_SETDEFID, IDCANCEL, 0L);
        EnableWindow(hwndOk, FALSE);
        SetFocus(hwndNewField);
    }
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it choose the
    // first control instead.
    return FALSE;
}

static void ClearField(HWND hDlg, INT nId) {
    SetDlgItemText(hDlg, nId, "");
}

// The password reaches the file before the dialog ends, so that a failed
// write can be said and the dialog stays open. FALSE keeps it open.
static BOOL SaveNewPassword(HWND hDlg, LPSTR lpszOld, LPSTR lpszNew, LPCSTR lpszRetype) {
    // There is no decoding, so the typed old password is encoded in its buffer and compared with
    // the stored form. For example "a" becomes "A" (0x41); XOR with the length 1 gives "@" (0x40),
    // and XOR with 'Q' would give 0x11, which is refused, so "@" remains.
    if (IsChangingMode()) {
        EncodePassword(lpszOld);
        if (lstrcmpi(lpszOld, StoredPassword) != 0) {
            MessageBox(hDlg, WrongOldPasswordText, ChangePasswordCaption, MB_OK | MB_ICONHAND);
            ClearField(hDlg, IDC_NEW_FIELD);
            ClearField(hDlg, IDC_RETYPE_FIELD);
            ClearField(hDlg, IDC_OLD_FIELD);
            SetFocus(hwndOldField);
            return FALSE;
        }
    }

    // Must come before lpszNew is encoded, as lpszRetype stays plain text. Case is ignored because
    // the encoder upper-cases: "Abc" and "aBC" are the same password.
    if (lstrcmpi(lpszNew, lpszRetype) != 0) {
        MessageBox(hDlg, MismatchText, ChangePasswordCaption, MB_OK | MB_ICONHAND);
        ClearField(hDlg, IDC_NEW_FIELD);
        ClearField(hDlg, IDC_RETYPE_FIELD);
        SetFocus(hwndNewField);
        return FALSE;
    }

    // An empty new password stays empty when encoded. Writing it clears the password, and the next
    // opening finds no text and starts in setting mode.
    EncodePassword(lpszNew);
    if (!WritePrivateProfileString(PasswordSectionName, PasswordKeyName, lpszNew, IniFileName)) {
        MessageBox(hDlg, PasswordNotSavedText, ChangePasswordCaption, MB_OK | MB_ICONHAND);
        return FALSE;
    }
    // EndDialog only marks the dialog as ending; the window lives until the dialog procedure
    // returns, so hDlg still serves for WinHelp.
    EndDialog(hDlg, 1);
    if (HelpStarted)
        WinHelp(hDlg, PasswordHelpFileName, HELP_QUIT, 0L);
    return TRUE;
}

static BOOL OnOk(HWND hDlg) {
    char szOld[PASSWORD_BUFFER];
    char szNew[PASSWORD_BUFFER];
    char szRetype[PASSWORD_BUFFER];
    BOOL fSaved;

    GetDlgItemText(hDlg, IDC_OLD_FIELD, szOld, sizeof(szOld));
    GetDlgItemText(hDlg, IDC_NEW_FIELD, szNew, sizeof(szNew));
    GetDlgItemText(hDlg, IDC_RETYPE_FIELD, szRetype, sizeof(szRetype));
    // SaveNewPassword encodes in these buffers and returns here on every outcome, so the three
    // wipes below cover failures too.
    fSaved = SaveNewPassword(hDlg, szOld, szNew, szRetype);
    WipePassword(szOld, sizeof(szOld));
    WipePassword(szNew, sizeof(szNew));
    WipePassword(szRetype, sizeof(szRetype));
    return fSaved;
}

static void OnHelp(HWND hDlg) {
    HelpStarted = WinHelp(hDlg, PasswordHelpFileName, HELP_CONTEXT, PASSWORD_HELP_CONTEXT);
    if (!HelpStarted)
        MessageBox(hDlg, NoHelpMemoryText, SaverDisplayName, MB_OK);
}

static void OnOldFieldChanged(HWND hDlg) {
    char szOld[PASSWORD_BUFFER];

    GetDlgItemText(hDlg, IDC_OLD_FIELD, szOld, sizeof(szOld));
    // Any text opens the new fields; whether it is the right password is checked only on OK.
    EnableNewFields(szOld[0] != '\0');
    WipePassword(szOld, sizeof(szOld));
}

static void OnNewFieldChanged(HWND hDlg) {
    char szNew[PASSWORD_BUFFER];
    BOOL fEmpty;

    GetDlgItemText(hDlg, IDC_NEW_FIELD, szNew, sizeof(szNew));
    fEmpty = szNew[0] == '\0';
    WipePassword(szNew, sizeof(szNew));
    // When changing, an empty new password is a valid choice that clears the stored one, so OK
    // does not depend on the text. When setting, OK needs at least one character.
    if (IsChangingMode()) {
        EnableWindow(hwndOk, TRUE);
        return;
    }
    SendMessage(hDlg, DM_SETDEFID, fEmpty ? IDCANCEL : IDOK, 0L);
    EnableWindow(hwndOk, !fEmpty);
}

// Ends with 1 after a successful save, and with 0 on Cancel or when the stored password cannot be
// read.
INT_PTR CALLBACK DLGCHANGEPASSWORD(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(hDlg);

    case WM_COMMAND:
        // Only the control's id is looked at, not the notification code, so focus changes reach
        // the field handlers as well. They work from the current text, and a repeated call gives
        // the same state.
        switch (GET_WM_COMMAND_ID(wParam, lParam)) {
        case IDOK: return OnOk(hDlg);
        case IDCANCEL:
            EndDialog(hDlg, 0);
            if (HelpStarted)
                WinHelp(hDlg, PasswordHelpFileName, HELP_QUIT, 0L);
            return FALSE;
        case IDC_OLD_FIELD: OnOldFieldChanged(hDlg); return FALSE;
        case IDC_NEW_FIELD: OnNewFieldChanged(hDlg); return FALSE;
        case IDC_PASSWORD_HELP: OnHelp(hDlg); return FALSE;
        }
        return FALSE;

    case WM_DESTROY:
        // However the dialog ends, the stored password goes with it.
        WipePassword(StoredPassword, sizeof(StoredPassword));
        return FALSE;
    }

    // A help message that failed to register is 0 and matches nothing.
    if (HelpMessageId && message == HelpMessageId)
        OnHelp(hDlg);
    return FALSE;
}
