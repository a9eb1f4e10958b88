// WinHelp on Windows: the help file named is one of those that the .scr
// carries (resource type HELPFILE, named by the file name), read anew on
// every request and shown in the help window. A file or context that is not
// there gives FALSE, so that the caller can say that help could not start.
#include "win32/help/help_window.h"

#include <windows.h>

#include <optional>
#include <string_view>

namespace win32 {
namespace {

std::optional<win16::help::HelpFile> load_help_file(LPCSTR name) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, name, "HELPFILE");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!bytes)
        return std::nullopt;
    return win16::help::parse_help_file(std::string_view(bytes, SizeofResource(module, found)));
}

} // namespace

BOOL WinHelp(HWND, LPCSTR file, UINT command, ULONG_PTR data) {
    if (!file)
        return command == HELP_QUIT;
    if (command == HELP_QUIT) {
        help::close_help(file);
        return TRUE;
    }
    if (command != HELP_CONTEXT && command != HELP_INDEX)
        return FALSE;
    std::optional<win16::help::HelpFile> help_file = load_help_file(file);
    if (!help_file)
        return FALSE;
    uint32_t context =
        command == HELP_INDEX ? help_file->index_context : static_cast<uint32_t>(data);
    return help::show_help(file, std::move(*help_file), context);
}

} // namespace win32
