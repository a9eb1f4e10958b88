#include "host/wayland/screen_pages.h"

#include "gdi/line.h"

#include <cstring>

namespace win16::wayland {
namespace {

// The compositor holds at most each view's newest frame and one on its
// way; past that many pages, the program waits for one to come back.
constexpr size_t spare_pages = 2;
// Lines kept for a page that is not current for long (a view whose frames
// the compositor does not show): past that many, the page is copied whole.
constexpr size_t max_lines = 4096;

} // namespace

ScreenPages::Page::Page(std::unique_ptr<ShmBuffer> b, Size size)
    : buffer(std::move(b)), pixels(buffer->pixels(), size.width, size.height, size.width),
      stale(size.width, size.height) {}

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
    pages_.push_back(std::make_unique<Page>(std::move(first), size));
}

void ScreenPages::changed(const Rect& r) {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (i != current_)
            pages_[i]->stale.mark(r);
}

void ScreenPages::line(std::span<const Rect> clip, Point from, Point to, uint32_t colour) {
    for (size_t i = 0; i < pages_.size(); ++i) {
        Page& page = *pages_[i];
        if (i == current_)
            continue;
        if (page.lines.size() >= max_lines) {
            page.lines.clear();
            page.clips.clear();
            page.stale.mark(screen_.bounds());
            continue;
        }
        page.lines.push_back({from, to, colour, page.clips.size(), clip.size()});
        page.clips.insert(page.clips.end(), clip.begin(), clip.end());
    }
}

wl_buffer* ScreenPages::show(size_t view) {
    ShmBuffer& page = *pages_[current_]->buffer;
    if (page.busy(view))
        return nullptr;
    page.attached(view);
    return page.buffer(view);
}

bool ScreenPages::turn(std::string& error) {
    size_t next = 0;
    while (next < pages_.size() && (next == current_ || pages_[next]->buffer->busy()))
        ++next;
    if (next == pages_.size()) {
        if (pages_.size() >= areas_.size() + spare_pages)
            return false;
        std::unique_ptr<ShmBuffer> buffer = ShmBuffer::create(shm_, size_, areas_, error);
        if (!buffer)
            return false;
        pages_.push_back(std::make_unique<Page>(std::move(buffer), size_));
        pages_.back()->stale.mark(screen_.bounds()); // nothing of the screen yet
    }
    bring_up_to_date(*pages_[next]);
    current_ = next;
    screen_.move_pixels(pages_[next]->buffer->pixels());
    return true;
}

void ScreenPages::bring_up_to_date(Page& page) {
    // Lines in the order drawn, then the rest as it is now: a copied pixel
    // is the screen's whatever the lines did there.
    for (const Line& l : page.lines)
        gdi::draw_line(page.pixels, {page.clips.data() + l.first_clip, l.clips}, l.from, l.to,
                       l.colour);
    page.lines.clear();
    page.clips.clear();
    for (const Rect& r : page.stale.take()) {
        auto bytes = static_cast<size_t>(r.width()) * sizeof(uint32_t);
        for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(page.pixels.row(y) + r.left, screen_.row(y) + r.left, bytes);
    }
}

} // namespace win16::wayland
