// The help windows that are open, at most one per help file (named as the
// program names it, without regard to case), and their window class.
//
// A help window is a top-level window without owner: it outlives the dialog
// that asked for it, and a modal dialog's loop, which disables only the
// dialog's owner, leaves it taking input.
#pragma once

#include "help/help_file.h"
#include "help/help_window.h"

#include <cstdint>
#include <string_view>

namespace win16::help {

// Shows topic `context` of `file` in the help window of `file_name`,
// opening one at the right of the screen or reusing the one that is open,
// and makes it the active window, on top. False, with nothing changed, when
// the file has no such topic or no window can be made.
bool show_help(std::string_view file_name, HelpFile file, uint32_t context);

// Destroys the help window of that file, if one is open.
void close_help(std::string_view file_name);
// Destroys every help window.
void close_all_help();

// The open help window of that file, or null.
HelpWindow* find_help_window(std::string_view file_name);

} // namespace win16::help
