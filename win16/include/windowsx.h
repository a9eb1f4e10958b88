/*
 * windowsx.h: the portable forms of what Windows 3.1 and Win32 pack
 * differently, so that one program source reads both. Here they read the
 * Windows 3.1 packing.
 */
#ifndef WIN16_WINDOWSX_H
#define WIN16_WINDOWSX_H

#include <windows.h>

/* WM_COMMAND: wParam is the control's id. */
#define GET_WM_COMMAND_ID(wp, lp) ((UINT)(wp))

/* WM_VSCROLL: wParam is the scroll code, HIWORD(lParam) the scroll bar. */
#define GET_WM_VSCROLL_CODE(wp, lp) ((INT)(wp))
#define GET_WM_VSCROLL_HWND(wp, lp) ((HWND)HIWORD(lp))

#define GetWindowInstance(hwnd) ((HINSTANCE)GetWindowWord(hwnd, GWW_HINSTANCE))

#endif /* WIN16_WINDOWSX_H */
