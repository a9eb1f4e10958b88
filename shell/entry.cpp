// Entry and mode dispatch.
#include "shell/entry.h"

#include "res/resource.h"
#include "shell/exports.h"

// Starts the program, picks a mode from the command line and runs it to its end. WinMain first
// fills the module-wide values and installs the F1 hook, since both the saver window and the setup
// dialog depend on them. RunSaver and RunSetupDialog return only when their window or dialog is
// done, after which WinMain takes back the pen registration and the hook.
HINSTANCE SaverInstance;
char SectionName[40];
UINT HelpMessageId;
HWND SaverWindow;
const char SaverDisplayName[40] = "Quivera";
// Kept because unhooking and freeing need the same address that was installed.
FARPROC HelpHookThunk;
HHOOK PreviousHelpHook;

static const char SaverClassName[] = "WindowsScreenSaverClass";

// A saver that cannot cover the screen says why and fails: to a screen
// locker that started it, an ending saver means "unlocked".
#define START_FAILED_EXIT 2
static const char NoClassText[] =
    "Quivera: the screen saver cannot start: its window class could not be registered.\r\n";
static const char NoWindowText[] =
    "Quivera: the screen saver cannot start: its window could not be created.\r\n";
static LPCSTR StartFailureText;

typedef BOOL (*REGISTERPENAPP)(WORD wFlags, BOOL fRegister);

typedef enum tagSAVERMODE { ModeRun, ModeSetupOwned, ModeSetup } SAVERMODE;

// The whole command line is compared, letter case ignored; the first equal
// string decides.
static SAVERMODE ModeOfCommandLine(LPCSTR lpCmdLine) {
    static const char* const aszCommands[] = {"/s", "-s", "s", "/c", "-c", "c"};
    INT i;

    // The run commands must stay the first three entries, as the index alone tells the modes
    // apart. An empty command line, or "/s" followed by a blank, matches nothing and gives
    // ModeSetup.
    for (i = 0; i < 6; i++)
        if (lstrcmpi(lpCmdLine, aszCommands[i]) == 0)
            return i < 3 ? ModeRun : ModeSetupOwned;
    return ModeSetup;
}

BOOL RegisterSetupControls(HINSTANCE hInstance) {
    (void)hInstance;
    // A FALSE here would make RunSetupDialog skip the dialog, yet still return 1.
    return TRUE;
}

BOOL CreateSaverWindow(HINSTANCE hInstance, HINSTANCE hPrevInstance, INT nCmdShow,
                       LPSTR lpCmdLine) {
    WNDCLASS wc;
    INT cxScreen, cyScreen;

    (void)nCmdShow;
    (void)lpCmdLine;
    if (hPrevInstance)
        return FALSE;

    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = SCREENSAVERPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(hInstance, MAKEINTRESOURCE(ID_APP_ICON));
    wc.hCursor = 0;
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszMenuName = NULL;
    wc.lpszClassName = SaverClassName;
    if (!RegisterClass(&wc)) {
        StartFailureText = NoClassText;
        return FALSE;
    }

    // The width is asked first.
    cxScreen = GetSystemMetrics(SM_CXSCREEN);
    cyScreen = GetSystemMetrics(SM_CYSCREEN);
    SaverWindow = CreateWindowEx(WS_EX_TOPMOST, SaverClassName, "", WS_POPUP | WS_VISIBLE, 0, 0,
                                 cxScreen, cyScreen, 0, 0, hInstance, NULL);
    if (!SaverWindow)
        StartFailureText = NoWindowText;
    return SaverWindow != 0;
}

// Returns 0 only when the procedure instance cannot be made; OK, Cancel and a dialog that fails to
// open all give 1.
INT RunSetupDialog(HINSTANCE hInstance, BOOL fWithOwner) {
    FARPROC lpfnDialog;
    HWND hwndOwner;

    lpfnDialog = MakeProcInstance((FARPROC)SCREENSAVERCONFIGUREDIALOG, hInstance);
    if (!lpfnDialog)
        return 0;
    hwndOwner = fWithOwner ? GetActiveWindow() : 0;
    if (RegisterSetupControls(hInstance)) {
        SaverWindow = 0;
        DialogBox(hInstance, MAKEINTRESOURCE(DLG_SETUP), hwndOwner, (DLGPROC)lpfnDialog);
    }
    FreeProcInstance(lpfnDialog);
    return 1;
}

static INT RunSaver(HINSTANCE hInstance, HINSTANCE hPrevInstance, INT nCmdShow, LPSTR lpCmdLine) {
    MSG msg;

    if (!CreateSaverWindow(hInstance, hPrevInstance, nCmdShow, lpCmdLine)) {
        // Refused because another saver runs, which covers the screen.
        if (!StartFailureText)
            return 0;
        OutputDebugString(StartFailureText);
        return START_FAILED_EXIT;
    }
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (INT)msg.wParam;
}

INT PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, INT nCmdShow) {
    REGISTERPENAPP lpfnRegisterPenApp;
    INT nResult;

    SaverInstance = hInstance;

    lpfnRegisterPenApp = (REGISTERPENAPP)GetProcAddress(
        (HINSTANCE)(UINT_PTR)GetSystemMetrics(SM_PENWINDOWS), "RegisterPenApp");
    if (lpfnRegisterPenApp)
        (*lpfnRegisterPenApp)(1, TRUE);

    LoadString(hInstance, IDS_SECTION_NAME, SectionName, sizeof(SectionName));
    HelpMessageId = RegisterWindowMessage(SectionName);
    if (HelpMessageId) {
        HelpHookThunk = MakeProcInstance((FARPROC)HELPMESSAGEFILTERHOOKFUNCTION, SaverInstance);
        PreviousHelpHook = SetWindowsHook(WH_MSGFILTER, (HOOKPROC)HelpHookThunk);
    }

    switch (ModeOfCommandLine(lpCmdLine)) {
    case ModeRun: nResult = RunSaver(hInstance, hPrevInstance, nCmdShow, lpCmdLine); break;
    case ModeSetupOwned: nResult = RunSetupDialog(hInstance, TRUE); break;
    default: nResult = RunSetupDialog(hInstance, FALSE); break;
    }

    if (lpfnRegisterPenApp)
        (*lpfnRegisterPenApp)(1, FALSE);
    if (HelpMessageId) {
        UnhookWindowsHook(WH_MSGFILTER, (HOOKPROC)HelpHookThunk);
        FreeProcInstance(HelpHookThunk);
    }
    return nResult;
}
