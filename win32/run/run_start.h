// A running saver on Windows. Win32 gives every program a null
// hPrevInstance, so a named mutex tells whether another saver runs. The
// program makes its window as big as the primary monitor and leaves the
// desktop's pixels under it, as Windows 3.1 did; Win32 does neither, so
// while the saver starts, its window is stretched over the whole virtual
// desktop (every monitor) and shows a copy of the desktop taken before it
// appeared.
#pragma once

#include <windows.h>

namespace win32 {

class RunStart {
  public:
    RunStart();
    ~RunStart();
    RunStart(const RunStart&) = delete;
    RunStart& operator=(const RunStart&) = delete;

    // Non-zero (the instance) when another saver runs.
    HINSTANCE previous_instance(HINSTANCE instance) const;

  private:
    HANDLE mutex_ = nullptr;
    bool held_elsewhere_ = false;
    HHOOK hook_ = nullptr;
};

} // namespace win32
