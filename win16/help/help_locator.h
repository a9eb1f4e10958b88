// Finding the help files that a program names by their bare file name.
//
// A help file lies beside the program (in the folder of its executable), in
// the program's data folder of an installed tree (bin/zorvane finds
// share/zorvane, wherever the tree was put), or in the Windows directory,
// searched in that order. Names are Windows ANSI
// and match file names without regard to case; when several files of one
// folder match, the one spelt exactly as asked wins, else the first in byte
// order. Only regular files count (a symbolic link to one is followed).
#pragma once

#include "help/help_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::help {

// True for a bare file name: not empty, and no folder, drive or "..".
bool is_bare_file_name(std::string_view ansi_name);

// The folders searched, in order: the program's own, its installed data
// folder, then the Windows directory of the layer's configuration as it is now.
std::vector<std::string> help_search_path();

// The host path of the file named `ansi_name` in the first of `folders` that
// holds one; nothing when none does or the name is refused.
std::optional<std::string> find_file_in(const std::vector<std::string>& folders,
                                        std::string_view ansi_name);

// find_file_in(help_search_path(), ansi_name).
std::optional<std::string> find_help_file(std::string_view ansi_name);

// The help file of that name, found, read and parsed; nothing when it cannot
// be, and then `error` (when given) says why.
std::optional<HelpFile> load_help_file(std::string_view ansi_name, std::string* error = nullptr);

} // namespace win16::help
