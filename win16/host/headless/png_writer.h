// Screenshots: the screen as an RGB PNG file.
#pragma once

#include <string>

namespace win16 {

class Surface;

// False, with the reason in error, when the file cannot be written.
bool write_png(const Surface& surface, const std::string& path, std::string& error);

} // namespace win16
