// 32-bit XRGB pixels in memory shared with the compositor, in the layout of
// the program's screen (0x00RRGGBB), shown through one buffer for each of
// some parts of them (a view's area of the screen).
#pragma once

#include "gdi/geometry.h"

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace win16::wayland {

class ShmBuffer {
  public:
    // Null, with the reason in error, when the memory cannot be had. Every
    // part lies inside size.
    static std::unique_ptr<ShmBuffer> create(wl_shm* shm, Size size, std::span<const Rect> parts,
                                             std::string& error);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    uint32_t* pixels() const { return pixels_; }
    Size size() const { return size_; }
    uint32_t* row(int y) {
        return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(size_.width);
    }
    wl_buffer* buffer(size_t part) const { return parts_[part]->buffer; }
    // The compositor may read a part from its attachment until it releases
    // it.
    bool busy(size_t part) const { return parts_[part]->busy; }
    bool busy() const;
    void attached(size_t part) { parts_[part]->busy = true; }

  private:
    struct Part {
        wl_buffer* buffer = nullptr;
        bool busy = false;
    };
    ShmBuffer() = default;
    static const wl_buffer_listener listener;

    uint32_t* pixels_ = nullptr;
    size_t bytes_ = 0;
    Size size_;
    std::vector<std::unique_ptr<Part>> parts_;
};

} // namespace win16::wayland
