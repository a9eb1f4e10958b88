// Where a program keeps its profile files when WIN16_WINDIR does not say: a
// folder named after the program in the user's configuration folder, where
// a user looks for its settings. The files that the layer kept in a folder
// of its own ("win16") before move there, once.
#pragma once

#include <string>
#include <string_view>

namespace win16::profile {

// The folder's name, from the program's module: a screen saver's display
// name (its description after "SCRNSAVE :"), else the module's name; in
// lower case, anything but letters, digits, '.', '_' and '-' as '-'.
std::string settings_folder_name(std::string_view module_name, std::string_view description);

struct WindowsDirectory {
    std::string path;
    std::string problem; // why the former folder is still used, or ""
};

// The program's folder, after the move. While a file of the former folder
// cannot move, that folder stays in use, so that no setting (a password
// protection among them) is lost on the way.
WindowsDirectory program_windows_directory(std::string_view folder_name);

} // namespace win16::profile
