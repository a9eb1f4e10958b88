// Moving the profile files (*.ini) of a former Windows directory into the
// current one. Each file moves under the profile locks of both folders, so
// that no write of either side is lost; never over a file of that name
// (in any case) that the new folder already has; and atomically: a rename,
// or, between file systems, a copy made whole beside the target and linked
// into place, with the file's permission bits and times. A symbolic link
// moves as a link to the same file.
#pragma once

#include <string>
#include <vector>

namespace win16::profile {

struct FolderMove {
    std::vector<std::string> moved;  // now in the new folder
    std::vector<std::string> kept;   // left: the new folder has a file of the name
    std::vector<std::string> failed; // left: it could not move, with the reason
};

// Nothing happens, and nothing is made, when `from` holds no profile file.
FolderMove move_profile_files(const std::string& from, const std::string& to);

} // namespace win16::profile
