// The EDIT class: single-line edits, with ES_PASSWORD, ES_AUTOHSCROLL,
// ES_UPPERCASE, ES_LOWERCASE, ES_READONLY and ES_NOHIDESEL, as Windows 3.1
// draws and drives them. ES_CENTER and ES_RIGHT show the text on the left,
// as Windows 3.1 does for a single line.
#pragma once

#include <windows.h>

namespace win16::controls {

// RegisterClass of "EDIT" for every module (hInstance 0, CS_GLOBALCLASS).
void register_edit_class();

// True for an edit that is, or has been, a password field: the trace shows
// "***" for text given to it or taken from it.
bool edit_hides_text(HWND hwnd);

} // namespace win16::controls
