// The clipboard that the layer's edits share: text only, inside the layer
// (the host's clipboard is not reached). It lives as long as the process.
#pragma once

#include <string>
#include <string_view>

namespace win16::controls::edit_clipboard {

void set_text(std::string_view text);
const std::string& text();
void clear();

} // namespace win16::controls::edit_clipboard
