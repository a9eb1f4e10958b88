// A full-screen window that ticks as the saver does: each WM_TIMER draws
// three 1000-pixel lines and erases the three drawn ten ticks before,
// through GetDC/MoveTo/LineTo/ReleaseDC.
#pragma once

#include <windows.h>

#include <array>

namespace tick_window {

inline constexpr int trail = 10;

class TickWindow {
  public:
    // In the window system's session, on a screen of this size; its timer
    // runs every 25 ms.
    TickWindow(int width, int height);
    ~TickWindow();
    TickWindow(const TickWindow&) = delete;
    TickWindow& operator=(const TickWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    // One tick, as the timer would give it.
    void tick();

  private:
    HWND hwnd_ = 0;
};

} // namespace tick_window
