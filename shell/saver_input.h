// Default message handling of the saver window: input ends the saver.
#pragma once

#include <windows.h>

extern BOOL CursorReferenceValid; // CursorReference holds a captured position
extern POINT CursorReference;     // where the cursor stood at the first movement
extern BOOL CloseInProgress;      // the password check runs, or WM_CLOSE was posted

LRESULT SaverDefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
