// Setup dialog: shows and edits the settings, writes them on OK.
#include <windowsx.h>

#include "password/change_password.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "shell/entry.h"
#include "shell/exports.h"

static HWND hwndOkButton;
static HWND hwndSetPassword;
static HWND ahwndSpin[3];
static HWND hwndLastScroll;

static const INT CountEdits[3] = {IDC_LINE1_COUNT, IDC_LINE2_COUNT, IDC_LINE3_COUNT};
static const INT ColourLists[3] = {IDC_LINE1_COLOUR, IDC_LINE2_COLOUR, IDC_LINE3_COLOUR};
static const INT SpinBars[3] = {IDC_LINE1_SPIN, IDC_LINE2_SPIN, IDC_LINE3_SPIN};

static char SettingsNotSavedText[255];

// Every row whose triple equals the line's stored one is selected in turn;
// a triple that matches no row leaves the list without a selection.
static void FillColourList(HWND hDlg, INT nList, const LINESETTINGS* lpLine) {
    INT i;

    for (i = 0; i < COLOUR_ROWS; i++)
        SendDlgItemMessage(hDlg, nList, CB_ADDSTRING, 0, (LPARAM)ColourTable[i].szName);
    for (i = 0; i < COLOUR_ROWS; i++)
        if (ColourTable[i].wRed == lpLine->wRed && ColourTable[i].wGreen == lpLine->wGreen &&
            ColourTable[i].wBlue == lpLine->wBlue)
            SendDlgItemMessage(hDlg, nList, CB_SELECTSTRING, 1, (LPARAM)ColourTable[i].szName);
}

static BOOL OnInitDialog(HWND hDlg) {
    INT i;

    LoadStringResources();
    LoadSettings();
    LoadString(SaverInstance, IDS_SETTINGS_NOT_SAVED, SettingsNotSavedText,
               sizeof(SettingsNotSavedText));

    for (i = 0; i < 3; i++)
        SetDlgItemInt(hDlg, CountEdits[i], (UINT)SaverSettings.aLine[i].nCount, FALSE);
    for (i = 0; i < 3; i++)
        FillColourList(hDlg, ColourLists[i], &SaverSettings.aLine[i]);

    SendDlgItemMessage(hDlg, IDC_SOUND, BM_SETCHECK, SaverSettings.fSound, 0L);
    SendDlgItemMessage(hDlg, IDC_CLEAR_SCREEN, BM_SETCHECK, SaverSettings.fClearScreen, 0L);
    SendDlgItemMessage(hDlg, IDC_PASSWORD_PROTECTED, BM_SETCHECK, SaverSettings.fPWProtected, 0L);

    hwndSetPassword = GetDlgItem(hDlg, IDC_SET_PASSWORD);
    EnableWindow(hwndSetPassword, SaverSettings.fPWProtected);

    hwndOkButton = GetDlgItem(hDlg, IDOK);
    for (i = 0; i < 3; i++)
        ahwndSpin[i] = GetDlgItem(hDlg, SpinBars[i]);
    return TRUE;
}

#define COUNT_TEXT_SIZE 64

// Blanks, an optional minus, digits, blanks: the shape of a number that
// GetDlgItemInt reads, whatever its size.
static BOOL IsNumberText(LPCSTR lpsz, BOOL* pfNegative) {
    while (*lpsz == ' ' || *lpsz == '\t')
        lpsz++;
    *pfNegative = *lpsz == '-';
    if (*pfNegative)
        lpsz++;
    if (*lpsz < '0' || *lpsz > '9')
        return FALSE;
    while (*lpsz >= '0' && *lpsz <= '9')
        lpsz++;
    while (*lpsz == ' ' || *lpsz == '\t')
        lpsz++;
    return *lpsz == '\0';
}

// A count is held to 0..MAX_COUNT: a larger number gives MAX_COUNT, a
// negative one 0, and a text that is no number keeps the count held now.
// GetDlgItemInt refuses negative numbers and numbers beyond 16 bits, so
// those are known by their shape; a text that fills the buffer is no number.
static INT ReadCountEdit(HWND hDlg, INT nEdit, INT nHeld) {
    char szText[COUNT_TEXT_SIZE];
    BOOL fTranslated;
    BOOL fNegative;
    UINT uValue;
    INT nLength;

    uValue = GetDlgItemInt(hDlg, nEdit, &fTranslated, FALSE);
    if (fTranslated)
        return uValue > MAX_COUNT ? MAX_COUNT : (INT)uValue;
    nLength = GetDlgItemText(hDlg, nEdit, szText, sizeof(szText));
    if (nLength < (INT)sizeof(szText) - 1 && IsNumberText(szText, &fNegative))
        return fNegative ? 0 : MAX_COUNT;
    return nHeld;
}

static void OnOk(HWND hDlg) {
    INT i;

    for (i = 0; i < 3; i++)
        SaverSettings.aLine[i].nCount =
            ReadCountEdit(hDlg, CountEdits[i], SaverSettings.aLine[i].nCount);
    for (i = 0; i < 3; i++)
        SaverSettings.aLine[i].nColourChoice =
            (INT)SendDlgItemMessage(hDlg, ColourLists[i], CB_GETCURSEL, 0, 0L);
    SaverSettings.fSound = IsDlgButtonChecked(hDlg, IDC_SOUND);
    SaverSettings.fClearScreen = IsDlgButtonChecked(hDlg, IDC_CLEAR_SCREEN);
    SaverSettings.fPWProtected = IsDlgButtonChecked(hDlg, IDC_PASSWORD_PROTECTED);

    if (!SaveSettings()) {
        MessageBox(hDlg, SettingsNotSavedText, SaverDisplayName, MB_OK | MB_ICONHAND);
        return;
    }
    EndDialog(hDlg, 1);
}

static void OnPasswordProtected(HWND hDlg) {
    SaverSettings.fPWProtected ^= 1;
    CheckDlgButton(hDlg, IDC_PASSWORD_PROTECTED, SaverSettings.fPWProtected);
    EnableWindow(hwndSetPassword, SaverSettings.fPWProtected);
}

static void OnSetPassword(HWND hDlg) {
    FARPROC lpfnDialog;

    lpfnDialog = MakeProcInstance((FARPROC)DLGCHANGEPASSWORD, SaverInstance);
    if (!lpfnDialog)
        return;
    DialogBox(SaverInstance, MAKEINTRESOURCE(DLG_CHANGE_PASSWORD), hDlg, (DLGPROC)lpfnDialog);
    FreeProcInstance(lpfnDialog);
    SendMessage(hDlg, WM_NEXTDLGCTL, (WPARAM)hwndOkButton, 1L);
}

static void OpenHelp(HWND hDlg) {
    WinHelp(hDlg, "ZORVANE.HLP", HELP_INDEX, 0L);
}

static BOOL OnCommand(HWND hDlg, UINT uId) {
    if (uId == IDC_SETUP_HELP) {
        OpenHelp(hDlg);
        return FALSE;
    }
    if (uId > IDC_SETUP_HELP)
        return FALSE;
    switch (uId) {
    case IDOK: OnOk(hDlg); return TRUE;
    case IDCANCEL: EndDialog(hDlg, 0); return TRUE;
    case IDC_PASSWORD_PROTECTED: OnPasswordProtected(hDlg); return FALSE;
    case IDC_SET_PASSWORD: OnSetPassword(hDlg); return FALSE;
    }
    return FALSE;
}

// The spin steps the count held in the settings, not the edit's text.
static BOOL OnVScroll(HWND hDlg, WPARAM wParam, LPARAM lParam) {
    INT i;
    INT* lpnCount;

    hwndLastScroll = GET_WM_VSCROLL_HWND(wParam, lParam);
    for (i = 0; i < 3; i++)
        if (hwndLastScroll == ahwndSpin[i])
            break;
    if (i == 3)
        return TRUE;

    lpnCount = &SaverSettings.aLine[i].nCount;
    switch (GET_WM_VSCROLL_CODE(wParam, lParam)) {
    case SB_LINEUP:
    case SB_PAGEUP:
        *lpnCount = (INT)(*lpnCount + 1);
        if (*lpnCount > MAX_COUNT)
            *lpnCount = MAX_COUNT;
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        *lpnCount = (INT)(*lpnCount - 1);
        if (*lpnCount < 0)
            *lpnCount = 0;
        break;
    }
    SetDlgItemInt(hDlg, CountEdits[i], (UINT)*lpnCount, FALSE);
    return TRUE;
}

INT_PTR CALLBACK SCREENSAVERCONFIGUREDIALOG(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(hDlg);
    case WM_COMMAND: return OnCommand(hDlg, GET_WM_COMMAND_ID(wParam, lParam));
    case WM_VSCROLL: return OnVScroll(hDlg, wParam, lParam);
    }
    // F1, posted here by the help hook, opens the same help as the button.
    if (HelpMessageId && message == HelpMessageId)
        OpenHelp(hDlg);
    return FALSE;
}
