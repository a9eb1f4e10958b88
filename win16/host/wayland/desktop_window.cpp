/*
 * Keeps the program's pixels for one window and shows them through two shared buffers. present()
 * copies the changed parts in and marks them stale in both slots; draw() picks a buffer the
 * compositor is not using, brings its stale parts up to date and commits it. Because draw() may
 * return without showing anything, the marks carry the change over to a later call. Exactly one of
 * window_ and popup_ is set by the constructor, and the other methods branch on which it is.
 */
#include "host/wayland/desktop_window.h"

#include <algorithm>
#include <cstring>

namespace win16::wayland {

DesktopWindow::DesktopWindow(const Globals& globals, const Rect& rect,
                             const HostWindowAttributes& attributes, const DesktopWindow* owner,
                             wl_seat* seat, uint32_t serial, Events events)
    : rect_(rect), attributes_(attributes),
      pixels_(std::max(1, rect.width()), std::max(1, rect.height())), globals_(globals),
      view_(globals.compositor, pixels_.bounds()),
      slots_{Slot{nullptr, DirtyTracker(pixels_.width(), pixels_.height())},
             Slot{nullptr, DirtyTracker(pixels_.width(), pixels_.height())}} {
    // Every buffer starts out with nothing of the window.
    for (Slot& slot : slots_)
        slot.stale.mark(pixels_.bounds());
    // A popup is placed relative to its owner, so one without an owner becomes an ordinary window.
    // An owner at 100,50 and a popup at 120,80 give 20,30.
    if (attributes.role == HostWindowAttributes::Role::Popup && owner) {
        Point at{rect.left - owner->rect_.left, rect.top - owner->rect_.top};
        popup_ = std::make_unique<XdgPopup>(globals, view_, owner->shell_surface(),
                                            Size{owner->rect_.width(), owner->rect_.height()}, at,
                                            seat, serial, std::move(events.dismissed));
        return;
    }
    WindowOptions options{attributes.title, nullptr, owner ? owner->window_.get() : nullptr};
    window_ = std::make_unique<XdgWindow>(globals, view_, options, std::move(events.close));
}

xdg_surface* DesktopWindow::shell_surface() const {
    return popup_ ? popup_->shell_surface() : window_->shell_surface();
}

void DesktopWindow::present(const Surface& pixels, std::span<const Rect> changed) {
    for (const Rect& r : changed) {
        // Clipped to both surfaces, since the program's may differ in size from the copy kept
        // here; the row copies below check nothing.
        Rect c = r.intersect(pixels_.bounds()).intersect(pixels.bounds());
        if (c.empty())
            continue;
        auto bytes = static_cast<size_t>(c.width()) * sizeof(uint32_t);
        for (int y = c.top; y < c.bottom; ++y)
            std::memcpy(pixels_.row(y) + c.left, pixels.row(y) + c.left, bytes);
        view_.damage(c);
        // Both slots are marked because each buffer lags on its own: the one not drawn next still
        // needs this change when its turn comes.
        for (Slot& slot : slots_)
            slot.stale.mark(c);
    }
}

// Never less than 1, even with no outputs at all.
int DesktopWindow::wanted_scale() const {
    int scale = 1;
    for (const auto& output : globals_.outputs)
        if (view_.outputs().empty() || std::ranges::count(view_.outputs(), output->output()))
            scale = std::max(scale, output->scale());
    return scale;
}

// Writes the first buffer row of each line, then copies it to the s - 1 rows below. At scale 2,
// pixels 3 and 4 of row 5 fill columns 6 to 9 of row 10, and row 11 repeats them.
void DesktopWindow::copy_scaled(ShmBuffer& buffer, const Rect& r) const {
    const int s = view_.scale();
    auto bytes = static_cast<size_t>(r.width() * s) * sizeof(uint32_t);
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* first = buffer.row(y * s) + r.left * s;
        if (s == 1) {
            std::memcpy(first, pixels_.row(y) + r.left, bytes);
            continue;
        }
        uint32_t* out = first;
        for (const uint32_t* in = pixels_.row(y) + r.left; in < pixels_.row(y) + r.right; ++in)
            out = std::fill_n(out, s, *in);
        for (int dy = 1; dy < s; ++dy)
            std::memcpy(buffer.row(y * s + dy) + r.left * s, first, bytes);
    }
}

bool DesktopWindow::draw(std::string& error) {
    // Settled before the buffer is chosen, as the buffer's size follows from the scale: a window
    // of 300 by 200 at scale 2 needs 600 by 400.
    if (int scale = wanted_scale(); scale != view_.scale())
        view_.set_scale(scale, scale);
    if (!view_.ready())
        return true;
    const int scale = view_.scale();
    Size size{pixels_.width() * scale, pixels_.height() * scale};
    // A slot without a buffer counts as free, so the second buffer is made only when the first is
    // busy.
    auto free = std::find_if(slots_.begin(), slots_.end(),
                             [](const Slot& s) { return !s.buffer || !s.buffer->busy(); });
    if (free == slots_.end())
        return true; // the next release lets it draw
    if (free->buffer && free->buffer->size() != size) {
        // Of another scale: a new one, drawn whole.
        free->buffer.reset();
        // The new buffer holds nothing of the window, so the smaller changes noted so far are not
        // enough.
        free->stale.mark(pixels_.bounds());
    }
    if (!free->buffer) {
        Rect whole{0, 0, size.width, size.height};
        free->buffer = ShmBuffer::create(globals_.shm, size, {&whole, 1}, error);
        if (!free->buffer)
            return false;
    }
    ShmBuffer& buffer = *free->buffer;
    // What changed since the buffer last showed the window: this frame's
    // and the last one's, mostly the same tiles.
    for (const Rect& r : free->stale.take())
        copy_scaled(buffer, r);
    view_.commit(buffer.buffer(0));
    buffer.attached(0);
    return true;
}

void DesktopWindow::change(const HostWindowAttributes& attributes, const DesktopWindow* owner) {
    // Compared with the old attributes, which are therefore replaced only at the end. A popup has
    // neither title nor parent to change and just stores the new ones.
    if (window_ && attributes.title != attributes_.title)
        window_->set_title(attributes.title);
    if (window_ && attributes.owner != attributes_.owner)
        window_->set_parent(owner ? owner->window_.get() : nullptr);
    attributes_ = attributes;
}

void DesktopWindow::begin_move(wl_seat* seat, uint32_t serial) {
    if (window_)
        window_->move(seat, serial);
}

} // namespace win16::wayland
