// Windows 3.1 laid the program's dialogs out with the base units of its
// dialog font, 7 x 13 pixels at 96 dpi, as the layer on Linux does; the
// same font on Windows today gives 6 x 13 (under Wine 6 x 12), and texts
// that fitted their dialog units were cut off. So each of the program's
// dialogs is stretched to those units as it opens, its controls with it;
// the font stays as it is. Message boxes and other dialogs are left alone.
#pragma once

#include <windows.h>

namespace win32 {

class DialogUnits {
  public:
    DialogUnits();
    ~DialogUnits();
    DialogUnits(const DialogUnits&) = delete;
    DialogUnits& operator=(const DialogUnits&) = delete;

  private:
    HHOOK hook_ = nullptr;
};

} // namespace win32
