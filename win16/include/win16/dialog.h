/*
 * win16/dialog.h: dialog boxes and the calls on their controls, message
 * boxes, the system menu, and message-filter hooks. windows.h includes it
 * after its types; the resource compiler does not see it. The dialog codes
 * (DLGC_*) and the control messages are in win16/controls.h.
 *
 * A dialog box's procedure returns TRUE for a message it handled and FALSE
 * to leave the message to the dialog manager. For a handled message the
 * window's result is what it put at DWL_MSGRESULT (0 unless it did), except
 * for WM_CTLCOLOR, WM_INITDIALOG, WM_COMPAREITEM, WM_VKEYTOITEM,
 * WM_CHARTOITEM and WM_QUERYDRAGICON, whose result is the returned value.
 */
#ifndef WIN16_DIALOG_H
#define WIN16_DIALOG_H

/* ---- Dialog messages ---- */

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
/* HIWORD of DM_GETDEFID's result when there is a default button. */
#define DC_HASDEFID 0x534B

/* GetWindowLong and SetWindowLong on a dialog box */
#define DWL_MSGRESULT 0
#define DWL_USER 8

/* ---- Message boxes (MB_OK and the MB_ICON* values are in user.h) ---- */

#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_TYPEMASK 0x000F
#define MB_ICONMASK 0x00F0
#define MB_DEFMASK 0x0F00
#define MB_MODEMASK 0x3000

/* ---- Menus ---- */

#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002

/* ---- Hooks ---- */

#define WH_MSGFILTER (-1)
#define HC_ACTION 0

/* The filter code of a WH_MSGFILTER hook: where the message was taken. */
#define MSGF_DIALOGBOX 0
#define MSGF_MESSAGEBOX 1
#define MSGF_MENU 2
#define MSGF_MOVE 3
#define MSGF_SIZE 4
#define MSGF_SCROLLBAR 5
#define MSGF_NEXTWINDOW 6

/* Dialog boxes. DialogBox gives EndDialog's value, or -1 when the dialog
   cannot be made; lpszTemplate is MAKEINTRESOURCE(n), "#n" or a name. */
INT WINAPI DialogBox(HINSTANCE hInstance, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc);
void WINAPI EndDialog(HWND hwndDlg, INT nResult);
BOOL WINAPI IsDialogMessage(HWND hwndDlg, MSG* lpmsg);
HWND WINAPI GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtl, BOOL fPrevious);
HWND WINAPI GetNextDlgGroupItem(HWND hwndDlg, HWND hwndCtl, BOOL fPrevious);
void WINAPI MapDialogRect(HWND hwndDlg, RECT* lprc);
DWORD WINAPI GetDialogBaseUnits(void);

/* Controls by id */
HWND WINAPI GetDlgItem(HWND hwndDlg, INT idControl);
INT WINAPI GetDlgCtrlID(HWND hwnd);
LRESULT WINAPI SendDlgItemMessage(HWND hwndDlg, INT idControl, UINT uMsg, WPARAM wParam,
                                  LPARAM lParam);
void WINAPI SetDlgItemText(HWND hwndDlg, INT idControl, LPCSTR lpsz);
INT WINAPI GetDlgItemText(HWND hwndDlg, INT idControl, LPSTR lpsz, INT cbMax);
void WINAPI SetDlgItemInt(HWND hwndDlg, INT idControl, UINT uValue, BOOL fSigned);
/* lpfTranslated may be NULL. */
UINT WINAPI GetDlgItemInt(HWND hwndDlg, INT idControl, BOOL* lpfTranslated, BOOL fSigned);
void WINAPI CheckDlgButton(HWND hwndDlg, INT idButton, UINT uCheck);
UINT WINAPI IsDlgButtonChecked(HWND hwndDlg, INT idButton);

/* Message boxes: 0 when the box cannot be made. A NULL caption reads "Error". */
INT WINAPI MessageBox(HWND hwndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle);

/* The system menu: Move and Close. EnableMenuItem gives the item's previous
   MF_GRAYED and MF_DISABLED bits, or -1 when there is no such item. */
HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL fRevert);
BOOL WINAPI EnableMenuItem(HMENU hmenu, UINT idEnableItem, UINT uEnable);

/* Message-filter hooks (WH_MSGFILTER). SetWindowsHook gives a value that
   stands for the hook installed before (0 for none); a hook passes a message
   on with DefHookProc and the address of that value. */
HHOOK WINAPI SetWindowsHook(INT idHook, HOOKPROC hkprc);
LRESULT WINAPI DefHookProc(INT code, WPARAM wParam, LPARAM lParam, HHOOK FAR* lphhook);
BOOL WINAPI UnhookWindowsHook(INT idHook, HOOKPROC hkprc);

#endif /* WIN16_DIALOG_H */
