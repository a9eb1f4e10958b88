// The numbers of SetDlgItemInt and GetDlgItemInt, as Windows 3.1 writes and
// reads them: 16-bit, signed or unsigned.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace win16::dialog {

// value in decimal: as a signed 16-bit number when is_signed, else unsigned.
std::string format_dialog_int(UINT value, bool is_signed);

// Leading blanks, a minus only when is_signed, decimal digits, trailing
// blanks; the number must fit in 16 bits (-32768..32767 when is_signed,
// else 0..65535). None for anything else. A negative number comes back in
// two's complement.
std::optional<UINT> parse_dialog_int(std::string_view text, bool is_signed);

} // namespace win16::dialog
