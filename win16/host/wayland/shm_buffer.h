// A buffer of 32-bit XRGB pixels in memory shared with the compositor: the
// layout of the program's screen (0x00RRGGBB), so rows copy as they are.
#pragma once

#include "gdi/geometry.h"

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <string>

namespace win16::wayland {

class ShmBuffer {
  public:
    // Null, with the reason in error, when the memory cannot be had.
    static std::unique_ptr<ShmBuffer> create(wl_shm* shm, Size size, std::string& error);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* buffer() const { return buffer_; }
    Size size() const { return size_; }
    uint32_t* row(int y) {
        return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(size_.width);
    }
    // The compositor may read it from its attachment until it releases it.
    bool busy() const { return busy_; }
    void attached() { busy_ = true; }

  private:
    ShmBuffer() = default;
    static const wl_buffer_listener listener;

    wl_buffer* buffer_ = nullptr;
    uint32_t* pixels_ = nullptr;
    size_t bytes_ = 0;
    Size size_;
    bool busy_ = false;
};

} // namespace win16::wayland
