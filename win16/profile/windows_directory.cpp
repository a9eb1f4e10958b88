/*
 * Derives a folder name from a program's module name or screen-saver description, and settles
 * which configuration folder serves for its profile files. The program's own folder is used once
 * the former shared folder's files have moved there; if any file fails to move, the former folder
 * is returned with the reason.
 */
#include "profile/windows_directory.h"

#include "core/config.h"
#include "profile/folder_move.h"

namespace win16::profile {
namespace {

// Where the layer kept every program's files before.
constexpr std::string_view former_folder = "win16";

char folder_char(char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c - 'A' + 'a');
    bool kept =
        (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    return kept ? c : '-';
}

} // namespace

std::string settings_folder_name(std::string_view module_name, std::string_view description) {
    constexpr std::string_view saver = "SCRNSAVE :";
    std::string_view name = module_name;
    // The size test demands text after the prefix, so a bare "SCRNSAVE :" falls back to the module
    // name. "SCRNSAVE :Blue Fish" gives "blue-fish".
    if (description.substr(0, saver.size()) == saver && description.size() > saver.size())
        name = description.substr(saver.size());
    std::string folder;
    for (char c : name)
        folder += folder_char(c);
    // Never "." or "..": a folder of its own.
    if (folder.find_first_not_of('.') == std::string::npos)
        folder = "program";
    return folder;
}

WindowsDirectory program_windows_directory(std::string_view folder_name) {
    WindowsDirectory directory{user_config_folder(folder_name), ""};
    const std::string former = user_config_folder(former_folder);
    // A program whose folder is the former one has nothing to move, and source and destination
    // would be the same.
    if (folder_name == former_folder)
        return directory;
    FolderMove move = move_profile_files(former, directory.path);
    if (!move.failed.empty()) {
        directory.problem = "the settings stay in " + former + " for now: ";
        for (size_t i = 0; i < move.failed.size(); ++i)
            directory.problem += (i ? ", " : "") + move.failed[i];
        directory.problem += " could not move to " + directory.path;
        directory.path = former;
    }
    return directory;
}

} // namespace win16::profile
