// The layer's record of one window. Rectangles are in screen coordinates;
// the update region is in client coordinates, so it moves with the window.
#pragma once

#include "gdi/device.h"
#include "gdi/geometry.h"
#include "gdi/region.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace win16::window {

struct WindowClass;

struct SavedBits {
    Rect rect;    // on the screen
    Region valid; // the part of rect that showed what lies under the window
    std::unique_ptr<gdi::SavedPixels> pixels; // what rect showed
};

struct Window {
    HWND handle = 0;
    WindowClass* window_class = nullptr;
    WNDPROC proc = nullptr;
    HINSTANCE instance = 0;
    DWORD style = 0;
    DWORD ex_style = 0;
    WORD id = 0;
    std::string text;
    std::vector<uint8_t> extra; // the class's window extra bytes

    HWND parent = 0;            // 0 for a top-level window (a child of the desktop)
    HWND owner = 0;             // top-level windows only
    std::vector<HWND> children; // top of the z-order first

    Rect window_rect;
    Rect client_rect;

    Region update;               // what WM_PAINT must draw
    bool erase_pending = false;  // WM_ERASEBKGND not sent yet for the update region
    bool erase_failed = false;   // it was sent and returned 0: PAINTSTRUCT.fErase
    bool frame_pending = false;  // WM_NCPAINT not sent yet
    bool caption_active = false; // the frame is drawn as the active window's

    bool size_sent = false; // WM_SIZE and WM_MOVE have been sent once
    bool destroying = false;

    std::unique_ptr<SavedBits> saved; // CS_SAVEBITS: what the window covers

    bool is_child() const { return (style & WS_CHILD) != 0; }
    bool visible() const { return (style & WS_VISIBLE) != 0; }
    bool enabled() const { return (style & WS_DISABLED) == 0; }
    bool topmost() const { return (ex_style & WS_EX_TOPMOST) != 0; }
};

} // namespace win16::window
