// The STATIC class: text, left-aligned, centred or right-aligned (wrapped at
// word breaks) or on lines of its own, with '&' mnemonics; and icons.
//
// A static control keeps its font at 0 and its icon at 2 in its window's
// extra bytes. It never takes the mouse (clicks go through it, as in
// Windows) nor the focus.
#pragma once

namespace win16::controls {

// RegisterClass of "STATIC" for every module (hInstance 0, CS_GLOBALCLASS).
void register_static_class();

} // namespace win16::controls
