#include "host/wayland/screen_pages.h"

#include <cstring>

namespace win16::wayland {
namespace {

// The compositor holds at most each view's newest frame and one on its
// way; past that many pages, the program waits for one to come back.
constexpr size_t spare_pages = 2;

} // namespace

std::unique_ptr<ScreenPages> ScreenPages::create(wl_shm* shm, Size size, std::vector<Rect> areas,
                                                 std::string& error) {
    std::unique_ptr<ShmBuffer> first = ShmBuffer::create(shm, size, areas, error);
    if (!first)
        return nullptr;
    return std::unique_ptr<ScreenPages>(
        new ScreenPages(shm, size, std::move(areas), std::move(first)));
}

ScreenPages::ScreenPages(wl_shm* shm, Size size, std::vector<Rect> areas,
                         std::unique_ptr<ShmBuffer> first)
    : shm_(shm), size_(size), areas_(std::move(areas)),
      screen_(first->pixels(), size.width, size.height, size.width) {
    pages_.push_back({std::move(first), Damage(size.width, size.height)});
}

void ScreenPages::changed(const Rect& r) {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (i != current_)
            pages_[i].stale.mark(r);
}

wl_buffer* ScreenPages::show(size_t view) {
    ShmBuffer& page = *pages_[current_].buffer;
    if (page.busy(view))
        return nullptr;
    page.attached(view);
    return page.buffer(view);
}

bool ScreenPages::turn(std::string& error) {
    size_t next = 0;
    while (next < pages_.size() && (next == current_ || pages_[next].buffer->busy()))
        ++next;
    if (next == pages_.size()) {
        if (pages_.size() >= areas_.size() + spare_pages)
            return false;
        std::unique_ptr<ShmBuffer> page = ShmBuffer::create(shm_, size_, areas_, error);
        if (!page)
            return false;
        // A new page has nothing of the screen yet.
        pages_.push_back({std::move(page), Damage(size_.width, size_.height)});
        pages_.back().stale.mark(screen_.bounds());
    }
    Page& to = pages_[next];
    for (const Rect& r : to.stale.take()) {
        auto bytes = static_cast<size_t>(r.width()) * sizeof(uint32_t);
        for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(to.buffer->row(y) + r.left, screen_.row(y) + r.left, bytes);
    }
    current_ = next;
    screen_.move_pixels(to.buffer->pixels());
    return true;
}

} // namespace win16::wayland
