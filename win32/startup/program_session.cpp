/*
 * Sets the program's globals and a message-filter hook that lasts as long as the object;
 * HelpMessageId tells the destructor whether to remove it.
 */
#include "win32/startup/program_session.h"

#include "res/resource.h"
#include "shell/entry.h"
#include "shell/exports.h"

namespace win32 {

ProgramSession::ProgramSession(HINSTANCE instance) {
    SaverInstance = instance;
    LoadString(instance, IDS_SECTION_NAME, SectionName, sizeof(SectionName));
    // Needs SectionName loaded, as it names the message; on 0 no hook is set.
    HelpMessageId = RegisterWindowMessage(SectionName);
    if (HelpMessageId) {
        HelpHookThunk = MakeProcInstance((FARPROC)HELPMESSAGEFILTERHOOKFUNCTION, instance);
        PreviousHelpHook = SetWindowsHook(WH_MSGFILTER, (HOOKPROC)HelpHookThunk);
    }
}

ProgramSession::~ProgramSession() {
    if (HelpMessageId) {
        // Unhooked before the thunk it calls is freed.
        UnhookWindowsHook(WH_MSGFILTER, (HOOKPROC)HelpHookThunk);
        FreeProcInstance(HelpHookThunk);
    }
}

} // namespace win32
