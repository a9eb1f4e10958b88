// Mnemonics: the letter after '&' in a control's text.
#pragma once

#include <windows.h>

#include <string_view>

namespace win16::dialog {

// The letter after the first '&' that is not "&&", in upper case; 0 for none.
unsigned char mnemonic_of(std::string_view text);

// ch was typed with Alt, or where the focused control takes no characters.
// Looks for the next control after the focus, wrapping, that is visible and
// enabled, shows a text of its own (edits and the like do not count) and has
// ch as its mnemonic, without regard to case. A static label (DLGC_STATIC)
// passes the focus to the next tab stop after it; a button is clicked, a
// check box so toggling itself; any other control gets the focus. False
// when no control has the mnemonic.
bool handle_mnemonic(HWND dlg, HWND focus, unsigned char ch);

} // namespace win16::dialog
