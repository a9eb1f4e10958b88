// Entry and mode dispatch: the module-wide values set by WinMain.
#pragma once

#include <windows.h>

extern HINSTANCE SaverInstance;         // the module instance
extern char SectionName[40];            // string 1007: INI section and help message name
extern UINT HelpMessageId;              // the registered help message; 0 if registration failed
extern HWND SaverWindow;                // the saver window in run mode, 0 in setup mode
extern const char SaverDisplayName[40]; // "Quivera": title of the password dialogs
extern FARPROC HelpHookThunk;           // procedure instance of the F1 hook
extern HHOOK PreviousHelpHook;          // what SetWindowsHook returned for it

BOOL CreateSaverWindow(HINSTANCE hInstance, HINSTANCE hPrevInstance, INT nCmdShow, LPSTR lpCmdLine);
INT RunSetupDialog(HINSTANCE hInstance, BOOL fWithOwner);
BOOL RegisterSetupControls(HINSTANCE hInstance);
