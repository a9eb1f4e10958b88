// Password prompt on close.
#pragma once

#include <windows.h>

extern BOOL NoticeShowing; // the wrong-password notice runs
extern BOOL NoticeEnding;  // the notice received a command and is about to end

BOOL VerifyPasswordOnClose(HWND hwnd);
