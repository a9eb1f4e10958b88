// Window classes: registered by a module (or by the layer for its own
// controls), looked up by name without regard to case or by atom.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace win16::window {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int class_extra = 0;
    int window_extra = 0;
    HINSTANCE instance = 0; // 0: a class of the layer, for every module
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    int windows = 0; // windows of the class that are alive
};

class ClassRegistry {
  public:
    // The new class, or null when the instance already has one of that name.
    WindowClass* add(const WNDCLASS& wc, ATOM atom);
    // name is a string or MAKEINTATOM(atom). The instance's own class first,
    // then a global class or one of the layer's.
    WindowClass* find(LPCSTR name, HINSTANCE instance);
    // False when there is no such class or windows of it are alive.
    bool remove(LPCSTR name, HINSTANCE instance);
    void clear() { classes_.clear(); }

  private:
    std::vector<std::unique_ptr<WindowClass>> classes_;
};

} // namespace win16::window
