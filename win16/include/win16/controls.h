/*
 * win16/controls.h: the messages, styles and notifications of the layer's
 * control classes, included by windows.h after its types. Each class has its
 * own section; the dialog codes that every control answers come first.
 *
 * Notifications reach the parent as Win16 WM_COMMAND: wParam is the
 * control's id, LOWORD(lParam) its window, HIWORD(lParam) the code.
 */
#ifndef WIN16_CONTROLS_H
#define WIN16_CONTROLS_H

/* ---- WM_GETDLGCODE results ---- */

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

/* ---- BUTTON ---- */

#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)

#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5

/* ---- STATIC ---- */

/* STM_SETICON: wParam the icon; returns the previous one. */
#define STM_SETICON (WM_USER + 0)
#define STM_GETICON (WM_USER + 1)

/* ---- EDIT (single line) ---- */

/* Windows 3.1 numbers. EM_GETSEL gives MAKELONG(start, end); EM_SETSEL takes
   MAKELPARAM(start, end) in lParam, an end of -1 meaning the end of the text,
   and in wParam non-zero to leave the caret out of view. EM_LIMITTEXT 0 sets
   the largest limit, 32766 characters; an edit starts with 30000. */
#define EM_GETSEL (WM_USER + 0)
#define EM_SETSEL (WM_USER + 1)
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#define EM_GETLINECOUNT (WM_USER + 10)
#define EM_LINELENGTH (WM_USER + 17)
#define EM_REPLACESEL (WM_USER + 18)
#define EM_LIMITTEXT (WM_USER + 21)
#define EM_SETPASSWORDCHAR (WM_USER + 28)
#define EM_SETREADONLY (WM_USER + 31)
#define EM_GETPASSWORDCHAR (WM_USER + 34)

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601

/* ---- COMBOBOX (CBS_DROPDOWNLIST) ---- */

/* Windows 3.1 numbers. Indexes are 16-bit: -1 (0xFFFF) is "none". */
#define CB_GETEDITSEL (WM_USER + 0)
#define CB_LIMITTEXT (WM_USER + 1)
#define CB_SETEDITSEL (WM_USER + 2)
#define CB_ADDSTRING (WM_USER + 3)
#define CB_DELETESTRING (WM_USER + 4)
#define CB_DIR (WM_USER + 5)
#define CB_GETCOUNT (WM_USER + 6)
#define CB_GETCURSEL (WM_USER + 7)
#define CB_GETLBTEXT (WM_USER + 8)
#define CB_GETLBTEXTLEN (WM_USER + 9)
#define CB_INSERTSTRING (WM_USER + 10)
#define CB_RESETCONTENT (WM_USER + 11)
#define CB_FINDSTRING (WM_USER + 12)
#define CB_SELECTSTRING (WM_USER + 13)
#define CB_SETCURSEL (WM_USER + 14)
#define CB_SHOWDROPDOWN (WM_USER + 15)
#define CB_GETITEMDATA (WM_USER + 16)
#define CB_SETITEMDATA (WM_USER + 17)
#define CB_GETDROPPEDCONTROLRECT (WM_USER + 18)
#define CB_SETITEMHEIGHT (WM_USER + 19)
#define CB_GETITEMHEIGHT (WM_USER + 20)
#define CB_SETEXTENDEDUI (WM_USER + 21)
#define CB_GETEXTENDEDUI (WM_USER + 22)
#define CB_GETDROPPEDSTATE (WM_USER + 23)
#define CB_FINDSTRINGEXACT (WM_USER + 24)

#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)

#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

/* ---- SCROLLBAR (SBS_VERT) ---- */

#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3

/* WM_VSCROLL: wParam the code, LOWORD(lParam) the thumb position (for
   SB_THUMBTRACK and SB_THUMBPOSITION), HIWORD(lParam) the scroll bar. */
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8

/* Scroll bar controls only (SB_CTL): there are no frame scroll bars. */
void WINAPI SetScrollRange(HWND hwnd, INT fnBar, INT nMin, INT nMax, BOOL fRedraw);
void WINAPI GetScrollRange(HWND hwnd, INT fnBar, LPINT lpnMin, LPINT lpnMax);
INT WINAPI SetScrollPos(HWND hwnd, INT fnBar, INT nPos, BOOL fRedraw);
INT WINAPI GetScrollPos(HWND hwnd, INT fnBar);

#endif /* WIN16_CONTROLS_H */
