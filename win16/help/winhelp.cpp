// WinHelp: finds the help file by its bare name, reads it anew on every
// request, and shows the topic asked for in the file's help window.
//
// A context that the file lacks gives FALSE and shows nothing, so that the
// caller can say that help could not start; an open window stays as it was.
#include "core/faults.h"
#include "core/trace.h"
#include "help/help_locator.h"
#include "help/help_window_registry.h"

#include <windows.h>

using namespace win16;

BOOL WINAPI WinHelp(HWND hwnd, LPCSTR lpszHelpFile, UINT fuCommand, DWORD dwData) {
    trace::Call call("WinHelp", hwnd, lpszHelpFile, fuCommand, dwData);
    if (faults::should_fail("WinHelp"))
        return call.result(BOOL{FALSE});
    if (fuCommand == HELP_QUIT) {
        // Without a file name the program is done with help altogether.
        if (lpszHelpFile)
            help::close_help(lpszHelpFile);
        else
            help::close_all_help();
        return call.result(BOOL{TRUE});
    }
    if (!lpszHelpFile || (fuCommand != HELP_CONTEXT && fuCommand != HELP_INDEX))
        return call.result(BOOL{FALSE});
    std::optional<help::HelpFile> file = help::load_help_file(lpszHelpFile);
    if (!file)
        return call.result(BOOL{FALSE});
    uint32_t context = fuCommand == HELP_INDEX ? file->index_context : dwData;
    return call.result(BOOL{help::show_help(lpszHelpFile, std::move(*file), context)});
}
