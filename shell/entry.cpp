// Entry and mode dispatch.
#include "shell/entry.h"

#include "res/resource.h"
#include "settings/settings.h"

HINSTANCE SaverInstance;
char SectionName[40];
UINT HelpMessageId;
HWND SaverWindow;
const char SaverDisplayName[40] = "Quivera";

typedef BOOL(WINAPI* REGISTERPENAPP)(WORD, BOOL);

// Until the window system is in place the saver starts as far as it can:
// it loads its strings and settings and ends with the mode's exit code.
INT PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, INT nCmdShow) {
    REGISTERPENAPP lpfnRegisterPenApp;
    INT nResult;

    (void)hPrevInstance;
    (void)nCmdShow;
    SaverInstance = hInstance;

    lpfnRegisterPenApp = (REGISTERPENAPP)GetProcAddress((HINSTANCE)GetSystemMetrics(SM_PENWINDOWS),
                                                        "RegisterPenApp");
    if (lpfnRegisterPenApp)
        (*lpfnRegisterPenApp)(1, TRUE);

    LoadString(hInstance, IDS_SECTION_NAME, SectionName, sizeof(SectionName));

    LoadStringResources();
    LoadSettings();
    if (!lstrcmpi(lpCmdLine, "/s") || !lstrcmpi(lpCmdLine, "-s") || !lstrcmpi(lpCmdLine, "s"))
        nResult = 0;
    else
        nResult = 1;

    if (lpfnRegisterPenApp)
        (*lpfnRegisterPenApp)(1, FALSE);
    return nResult;
}
