// Device contexts and GDI objects that give themselves back.
#pragma once

#include <windows.h>

#include <utility>

namespace win16::gdi {

// A GDI object of our own, deleted when it goes.
class OwnedObject {
  public:
    OwnedObject() = default;
    explicit OwnedObject(HGDIOBJ handle) : handle_(handle) {}
    ~OwnedObject() { reset(); }
    OwnedObject(OwnedObject&& o) noexcept : handle_(std::exchange(o.handle_, HGDIOBJ{0})) {}
    OwnedObject& operator=(OwnedObject&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, HGDIOBJ{0});
        }
        return *this;
    }
    OwnedObject(const OwnedObject&) = delete;
    OwnedObject& operator=(const OwnedObject&) = delete;

    HGDIOBJ get() const { return handle_; }
    void reset() {
        if (handle_)
            DeleteObject(handle_);
        handle_ = 0;
    }

  private:
    HGDIOBJ handle_ = 0;
};

// A solid brush of one's own, deleted when it goes.
class SolidBrush {
  public:
    explicit SolidBrush(COLORREF colour) : brush_(CreateSolidBrush(colour)) {}
    HBRUSH get() const { return static_cast<HBRUSH>(brush_.get()); }

  private:
    OwnedObject brush_;
};

// GetDC and ReleaseDC.
class WindowDc {
  public:
    explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    ~WindowDc() {
        if (dc_)
            ReleaseDC(hwnd_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

  private:
    HWND hwnd_;
    HDC dc_;
};

// BeginPaint and EndPaint.
class PaintDc {
  public:
    explicit PaintDc(HWND hwnd) : hwnd_(hwnd) { BeginPaint(hwnd, &ps_); }
    ~PaintDc() { EndPaint(hwnd_, &ps_); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    HDC get() const { return ps_.hdc; }

  private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
};

// An object selected into a device context for a while.
class Selected {
  public:
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(dc && object ? SelectObject(dc, object) : 0) {}
    ~Selected() {
        if (old_)
            SelectObject(dc_, old_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

  private:
    HDC dc_;
    HGDIOBJ old_;
};

} // namespace win16::gdi
