/*
 * windows.h: the Windows 3.1 calls that Quivera uses, as this platform layer
 * provides them on Linux.
 *
 * Types keep their Windows 3.1 widths where the program can see the
 * difference: handles, UINT, WPARAM, BOOL and INT are 16-bit. LPARAM is wide
 * enough to carry a pointer on this machine; MAKELPARAM, LOWORD and HIWORD
 * work on its low 32 bits. Every constant has its Windows 3.1 value.
 *
 * The constants are visible to the resource compiler (RC_INVOKED); the
 * declarations are not. Empty handles are written 0.
 */
#ifndef WIN16_WINDOWS_H
#define WIN16_WINDOWS_H

#define TRUE 1
#define FALSE 0

/* Window styles */
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW                                                                        \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TRANSPARENT 0x00000020L

/* Dialog styles */
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

/* Control styles */
#define BS_PUSHBUTTON 0x00L
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_3STATE 0x05L
#define BS_AUTO3STATE 0x06L
#define BS_GROUPBOX 0x07L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_OWNERDRAW 0x0BL
#define BS_LEFTTEXT 0x20L

#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
#define SS_NOPREFIX 0x80L

#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_READONLY 0x0800L

#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L

#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L

/* Class styles */
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

/* Dialog and message box results */
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

/* Resource types */
#define RT_CURSOR 1
#define RT_BITMAP 2
#define RT_ICON 3
#define RT_MENU 4
#define RT_DIALOG 5
#define RT_STRING 6
#define RT_RCDATA 10
#define RT_GROUP_CURSOR 12
#define RT_GROUP_ICON 14

#ifndef RC_INVOKED

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define PASCAL
#define FAR
#define NEAR
#define EXPORT

typedef int16_t INT;
typedef uint16_t UINT;
typedef INT BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint16_t WPARAM;
typedef intptr_t LPARAM;
typedef int32_t LRESULT;
typedef DWORD COLORREF;
/* The integers that ported programs cast handles and dialog results to:
   a handle is 16-bit here and a dialog procedure returns a BOOL. */
typedef INT INT_PTR;
typedef UINT UINT_PTR;
typedef uint16_t ATOM;

typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef BYTE* LPBYTE;
typedef INT* LPINT;
typedef BOOL* LPBOOL;

typedef uint16_t HANDLE;
typedef HANDLE HWND;
typedef HANDLE HINSTANCE;
typedef HANDLE HMODULE;
typedef HANDLE HTASK;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE HRSRC;
typedef HANDLE HDC;
typedef HANDLE HGDIOBJ;
typedef HANDLE HPEN;
typedef HANDLE HBRUSH;
typedef HANDLE HFONT;
typedef HANDLE HBITMAP;
typedef HANDLE HPALETTE;
typedef HANDLE HRGN;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HMENU;
/* SetWindowsHook's result: a value that identifies the previous hook. */
typedef DWORD HHOOK;

/* A procedure instance. Callbacks are cast to it and back. */
typedef void (*FARPROC)(void);
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef LRESULT (*HOOKPROC)(INT, WPARAM, LPARAM);

#define MAKEWORD(low, high) ((WORD)(((BYTE)(low)) | ((WORD)((BYTE)(high))) << 8))
#define MAKELONG(low, high) ((LONG)(((WORD)(low)) | ((DWORD)((WORD)(high))) << 16))
#define MAKELPARAM(low, high) ((LPARAM)(DWORD)MAKELONG(low, high))
#define MAKELRESULT(low, high) ((LRESULT)MAKELONG(low, high))
#define LOWORD(l) ((WORD)((DWORD)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((w)&0xFF))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))

#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)((WORD)(i)))
#define IS_INTRESOURCE(p) (((uintptr_t)(p) >> 16) == 0)

#define RGB(r, g, b)                                                                               \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

typedef struct tagPOINT {
    INT x;
    INT y;
} POINT, *LPPOINT;

typedef struct tagRECT {
    INT left;
    INT top;
    INT right;
    INT bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;

/* The program's entry point, called by the start-up code. */
INT PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, INT nCmdShow);

/* ---- KERNEL: resources, memory, procedure instances ---- */

HRSRC WINAPI FindResource(HINSTANCE hInstance, LPCSTR lpName, LPCSTR lpType);
HGLOBAL WINAPI LoadResource(HINSTANCE hInstance, HRSRC hResInfo);
void* WINAPI LockResource(HGLOBAL hResData);
BOOL WINAPI GlobalUnlock(HGLOBAL hMem);
BOOL WINAPI FreeResource(HGLOBAL hResData);
DWORD WINAPI SizeofResource(HINSTANCE hInstance, HRSRC hResInfo);
INT WINAPI LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, INT nBufferMax);

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)

HLOCAL WINAPI LocalAlloc(UINT fuFlags, UINT fuBytes);
void* WINAPI LocalLock(HLOCAL hMem);
BOOL WINAPI LocalUnlock(HLOCAL hMem);
HLOCAL WINAPI LocalFree(HLOCAL hMem);

FARPROC WINAPI MakeProcInstance(FARPROC lpProc, HINSTANCE hInstance);
void WINAPI FreeProcInstance(FARPROC lpProc);
FARPROC WINAPI GetProcAddress(HINSTANCE hModule, LPCSTR lpszProcName);

/* Stands in for the C runtime's time(): seconds since 1970-01-01 00:00 UTC. */
LONG WINAPI GetCalendarTime(void);

/* Text for whoever watches the program: the standard error output here. */
void WINAPI OutputDebugString(LPCSTR lpszOutputString);

/* ---- KERNEL: profile files ---- */

UINT WINAPI GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, INT nDefault,
                                 LPCSTR lpszFilename);
INT WINAPI GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault,
                                   LPSTR lpszReturnBuffer, INT cbReturnBuffer, LPCSTR lpszFilename);
BOOL WINAPI WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString,
                                      LPCSTR lpszFilename);

/* ---- Text ---- */

INT WINAPI lstrlen(LPCSTR lpszString);
INT WINAPI lstrcmpi(LPCSTR lpszString1, LPCSTR lpszString2);
LPSTR WINAPI lstrcpy(LPSTR lpszString1, LPCSTR lpszString2);
LPSTR WINAPI AnsiUpper(LPSTR lpszString);
INT wsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, ...);

/* ---- USER: system metrics ---- */

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_PENWINDOWS 41

INT WINAPI GetSystemMetrics(INT nIndex);

/* The other headers, in the order they build on each other. */
// clang-format off
#include "win16/gdi.h"
#include "win16/user.h"
#include "win16/controls.h"
#include "win16/icons.h"
#include "win16/winhelp.h"
#include "win16/dialog.h"
// clang-format on

#endif /* RC_INVOKED */
#endif /* WIN16_WINDOWS_H */
