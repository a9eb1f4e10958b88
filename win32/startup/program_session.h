// What WinMain prepares before it looks at its command line, for the
// command lines that Windows adds and the program does not know: the
// module-wide values and the F1 hook. WinMain's own lines do not use it.
#pragma once

#include <windows.h>

namespace win32 {

class ProgramSession {
  public:
    explicit ProgramSession(HINSTANCE instance);
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;
};

} // namespace win32
