// The help window: Windows has no WinHelp any more, so the program's help
// files (our own format, carried in the .scr) are shown here. One window a
// file: the file's topics on the left, the topic's text on the right, and
// below it the topics that it links to. Choosing a topic in either list
// shows it.
#pragma once

#include "help/help_file.h"

#include <windows.h>

#include <string>

namespace win32::help {

constexpr char help_window_class[] = "QuiveraHelp";
constexpr int topic_list_id = 1;
constexpr int topic_text_id = 2;
constexpr int link_list_id = 3;

// Shows the topic in the file's window, made or brought to the front; false
// when the file has no such topic or no window can be made.
bool show_help(const std::string& file_name, win16::help::HelpFile file, uint32_t context);

// Closes the file's window, if one is open.
void close_help(const std::string& file_name);

} // namespace win32::help
