/*
 * windows.h on Windows: the system's own header, and what the program uses
 * of Windows 3.1 that Win32 dropped or that a screen saver of today must do
 * otherwise. The program includes this first (the build puts this folder
 * ahead of the system's).
 *
 * - MoveTo: the Windows 3.1 call, over its Win32 successor. (The system
 *   still has Windows 3.1's SetWindowsHook, UnhookWindowsHook and
 *   DefHookProc.)
 * - MakeProcInstance and FreeProcInstance: Win32 needs no procedure
 *   instances; the procedure itself stands for its instance.
 * - The profile calls: a bare file name ("control.ini") is the user's own
 *   file in %APPDATA%\Quivera, since the Windows folder is not the user's.
 * - WinHelp: Windows has no WinHelp any more; the program's help files are
 *   shown in a help window of this platform.
 * - GetCalendarTime: seconds since 1970, as the layer on Linux gives it.
 */
#ifndef WIN32_QUIVERA_WINDOWS_H
#define WIN32_QUIVERA_WINDOWS_H

/* It stands for the system's header, whose own way (#include_next) it uses. */
#pragma GCC system_header

#include_next <windows.h>

#ifndef RC_INVOKED

#include <ctime>

#undef MakeProcInstance
#undef FreeProcInstance
#undef GetPrivateProfileInt
#undef GetPrivateProfileString
#undef WritePrivateProfileString
#undef WinHelp

namespace win32 {

// The previous position, packed as Windows 3.1 gave it.
inline DWORD MoveTo(HDC hdc, int x, int y) {
    POINT previous = {0, 0};
    MoveToEx(hdc, x, y, &previous);
    return MAKELONG(previous.x, previous.y);
}

inline FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
    return proc;
}
inline void FreeProcInstance(FARPROC) {}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT fallback, LPCSTR file);
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, DWORD size,
                              LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

BOOL WinHelp(HWND hwnd, LPCSTR file, UINT command, ULONG_PTR data);

inline LONG GetCalendarTime() {
    return static_cast<LONG>(std::time(nullptr));
}

} // namespace win32

using win32::FreeProcInstance;
using win32::GetCalendarTime;
using win32::GetPrivateProfileInt;
using win32::GetPrivateProfileString;
using win32::MakeProcInstance;
using win32::MoveTo;
using win32::WinHelp;
using win32::WritePrivateProfileString;

#endif /* RC_INVOKED */
#endif /* WIN32_QUIVERA_WINDOWS_H */
