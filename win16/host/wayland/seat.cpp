/*
 * Turns the seat's pointer and keyboard events into HostEvents and appends them to a queue that
 * the caller owns. The listeners keep the state between events (surface under the pointer, focus,
 * serials), and push() completes each event with its window and position from that state. A change
 * of focus is only noted as it arrives; settle(), run after a batch of events, compares the result
 * with what was last told. Surfaces are looked up through target_of_ whenever they are needed, so
 * forget() has to drop one that is going.
 */
#include "host/wayland/seat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-cursor.h>

#include <algorithm>
#include <utility>

namespace win16::wayland {
namespace {

// Other buttons give nothing, for press and release alike, so the program never sees half of a
// click.
std::optional<int> button_of(uint32_t code) {
    switch (code) {
    case BTN_LEFT: return HostEvent::Left;
    case BTN_RIGHT: return HostEvent::Right;
    case BTN_MIDDLE: return HostEvent::Middle;
    default: return std::nullopt;
    }
}

} // namespace

const wl_seat_listener Seat::seat_listener = {
    .capabilities = [](void* data, wl_seat*,
                       uint32_t caps) { static_cast<Seat*>(data)->capabilities(caps); },
    .name = [](void*, wl_seat*, const char*) {},
};

// The empty handlers must stay: libwayland aborts on an event whose listener slot is null.
const wl_pointer_listener Seat::pointer_listener = {
    .enter =
        [](void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
           wl_fixed_t y) {
            auto* seat = static_cast<Seat*>(data);
            if (!seat->target_of_(surface))
                return;
            seat->pointer_surface_ = surface;
            // Setting the cursor must name the serial of the latest enter, and apply_cursor() does
            // nothing without a pointer surface, so both are stored before the call. Each enter
            // needs it anew, as Wayland leaves the image undefined until the client sets one.
            seat->enter_serial_ = serial;
            seat->apply_cursor();
            seat->pointer_at(surface, x, y);
        },
    .leave =
        [](void* data, wl_pointer*, uint32_t, wl_surface* surface) {
            auto* seat = static_cast<Seat*>(data);
            // A leave for some other surface must not clear the one that the pointer is on now.
            if (seat->pointer_surface_ == surface)
                seat->pointer_surface_ = nullptr;
        },
    .motion =
        [](void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
            auto* seat = static_cast<Seat*>(data);
            if (seat->pointer_surface_)
                seat->pointer_at(seat->pointer_surface_, x, y);
        },
    .button =
        [](void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t code, uint32_t state) {
            auto* seat = static_cast<Seat*>(data);
            std::optional<int> button = button_of(code);
            if (!button || !seat->pointer_surface_)
                return;
            bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
            // A release leaves the serial alone, so last_press() still names a press.
            if (down)
                seat->last_press_ = serial;
            HostEvent e;
            e.kind = down ? HostEvent::Kind::ButtonDown : HostEvent::Kind::ButtonUp;
            e.button = *button;
            // A button event carries no position; push() takes the one that the last enter or
            // motion left.
            seat->push(e, seat->pointer_surface_);
        },
    .axis = [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, uint32_t, int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, uint32_t, int32_t) {},
};

const wl_keyboard_listener Seat::keyboard_listener = {
    .keymap =
        [](void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
            auto* seat = static_cast<Seat*>(data);
            if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
                // The text is mapped only while set_keymap() reads it. Wayland requires
                // MAP_PRIVATE from version 7 of the seat on.
                void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
                if (text != MAP_FAILED) {
                    seat->keyboard_.set_keymap(static_cast<const char*>(text), size);
                    munmap(text, size);
                }
            }
            // The descriptor is ours whatever the format or the result of the mapping; left open,
            // one would leak with every keymap.
            close(fd);
        },
    .enter =
        [](void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
            // Keys already held as the focus comes are no presses of ours.
            auto* seat = static_cast<Seat*>(data);
            if (seat->target_of_(surface))
                seat->focus_ = surface;
        },
    .leave =
        [](void* data, wl_keyboard*, uint32_t, wl_surface* surface) {
            auto* seat = static_cast<Seat*>(data);
            // The surface is kept in left_ until settle(), so that capabilities() can give the
            // focus back if the keyboard itself goes in the same batch.
            if (seat->focus_ == surface) {
                seat->focus_ = nullptr;
                seat->left_ = surface;
            }
            // The compositor sends no release for a key held as the focus goes, so the repeat has
            // to be stopped here.
            seat->keyboard_.release_all();
        },
    .key =
        [](void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t code, uint32_t state) {
            // Keys go only to the client with the focus, whether or not
            // its enter has been seen.
            auto* seat = static_cast<Seat*>(data);
            bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
            if (down)
                seat->last_press_ = serial;
            // With no focus_ yet, push() sends the key with window 0 and the pointer's place on
            // the screen.
            if (std::optional<HostEvent> e = seat->keyboard_.key(code, down, seat->clock_()))
                seat->push(*e, seat->focus_);
        },
    .modifiers =
        [](void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
           uint32_t locked, uint32_t group) {
            static_cast<Seat*>(data)->keyboard_.set_modifiers(depressed, latched, locked, group);
        },
    .repeat_info =
        [](void* data, wl_keyboard*, int32_t rate, int32_t delay) {
            static_cast<Seat*>(data)->keyboard_.set_repeat(rate, delay);
        },
};

// Events go to the caller's queue by reference, so it must outlive the Seat. A null seat is
// allowed: no device ever appears, and the cursor stays in the middle (320, 240 on a 640 x 480
// screen) until set_cursor().
Seat::Seat(wl_seat* seat, wl_compositor* compositor, wl_shm* shm, Size screen, TargetOf target_of,
           Clock clock, std::deque<HostEvent>& events)
    : seat_(seat), compositor_(compositor), shm_(shm), screen_(screen),
      target_of_(std::move(target_of)), clock_(std::move(clock)),
      events_(events), cursor_{screen.width / 2, screen.height / 2} {
    if (seat_)
        wl_seat_add_listener(seat_, &seat_listener, this);
}

// Only what the Seat itself made is destroyed. The cursor surface goes before the theme, which
// owns the buffer attached to it.
Seat::~Seat() {
    if (pointer_)
        wl_pointer_destroy(pointer_);
    if (keyboard_device_)
        wl_keyboard_destroy(keyboard_device_);
    if (cursor_surface_)
        wl_surface_destroy(cursor_surface_);
    if (theme_)
        wl_cursor_theme_destroy(theme_);
}

// Comes again whenever the seat's devices change, with the full set each time; comparing it with
// the devices held makes a repeated set do nothing.
void Seat::capabilities(uint32_t caps) {
    bool pointer = caps & WL_SEAT_CAPABILITY_POINTER;
    bool keyboard = caps & WL_SEAT_CAPABILITY_KEYBOARD;
    if (pointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &pointer_listener, this);
    } else if (!pointer && pointer_) {
        wl_pointer_destroy(pointer_);
        pointer_ = nullptr;
        // No leave will come from a destroyed pointer, so the surface is cleared here.
        pointer_surface_ = nullptr;
    }
    if (keyboard && !keyboard_device_) {
        keyboard_device_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_device_, &keyboard_listener, this);
    } else if (!keyboard && keyboard_device_) {
        wl_keyboard_destroy(keyboard_device_);
        keyboard_device_ = nullptr;
        keyboard_.release_all();
        // A keyboard that goes (unplugged, a virtual one ended) takes the
        // focus away from nothing: what had it keeps it.
        if (left_)
            focus_ = std::exchange(left_, nullptr);
    }
}

// Scales before dropping the fraction, to keep the output's finer pixels: 10.5 units at scale 2
// give 21, where converting first would give 20.
void Seat::pointer_at(wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    std::optional<Target> target = target_of_(surface);
    if (!target)
        return;
    Point local{wl_fixed_to_int(x * target->scale), wl_fixed_to_int(y * target->scale)};
    // Only the screen position is clamped. With a window at left 600 on a screen 640 wide, a local
    // x of 100 gives a cursor x of 639, while the window is still told 100.
    Point p{std::clamp(target->area.left + local.x, 0, screen_.width - 1),
            std::clamp(target->area.top + local.y, 0, screen_.height - 1)};
    // Both are compared, since at the screen's edge the clamped position can stand still while the
    // local one moves.
    if (p == cursor_ && local == local_)
        return;
    cursor_ = p;
    local_ = local;
    HostEvent e;
    e.kind = HostEvent::Kind::MouseMove;
    push(e, surface);
}

// The window under the pointer gets the surface's own position. Another window, such as one with
// the focus that gets a key, gets the cursor relative to its area: cursor x 300 and left 100 give
// 200. Without a window the position is the screen's.
void Seat::push(HostEvent e, wl_surface* surface) {
    std::optional<Target> target = surface ? target_of_(surface) : std::nullopt;
    e.window = target ? target->window : 0;
    if (e.window && surface == pointer_surface_) {
        e.x = local_.x;
        e.y = local_.y;
    } else if (e.window) {
        e.x = cursor_.x - target->area.left;
        e.y = cursor_.y - target->area.top;
    } else {
        e.x = cursor_.x;
        e.y = cursor_.y;
    }
    // Key events keep the modifiers that they came with.
    if (e.kind != HostEvent::Kind::KeyDown && e.kind != HostEvent::Kind::KeyUp)
        e.modifiers = keyboard_.modifiers();
    events_.push_back(std::move(e));
}

// Changes cursor_ alone and queues no event; the next motion replaces it.
void Seat::set_cursor(Point p) {
    cursor_ = {std::clamp(p.x, 0, screen_.width - 1), std::clamp(p.y, 0, screen_.height - 1)};
}

void Seat::show_cursor(bool shown) {
    if (shown == cursor_shown_)
        return;
    // Kept even when the pointer is elsewhere: the next enter applies it.
    cursor_shown_ = shown;
    apply_cursor();
}

void Seat::apply_cursor() {
    if (!pointer_ || !pointer_surface_)
        return;
    if (!cursor_shown_) {
        // A null surface hides the pointer.
        wl_pointer_set_cursor(pointer_, enter_serial_, nullptr, 0, 0);
        return;
    }
    // Loaded at the first need and then kept, as the cursor's buffer belongs to the theme.
    if (!theme_)
        theme_ = wl_cursor_theme_load(nullptr, 24, shm_);
    wl_cursor* arrow = theme_ ? wl_cursor_theme_get_cursor(theme_, "left_ptr") : nullptr;
    if (!arrow || arrow->image_count == 0)
        return; // the compositor's own pointer stays
    wl_cursor_image* image = arrow->images[0];
    if (!cursor_surface_)
        cursor_surface_ = wl_compositor_create_surface(compositor_);
    wl_surface_attach(cursor_surface_, wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage(cursor_surface_, 0, 0, static_cast<int32_t>(image->width),
                      static_cast<int32_t>(image->height));
    wl_surface_commit(cursor_surface_);
    wl_pointer_set_cursor(pointer_, enter_serial_, cursor_surface_,
                          static_cast<int32_t>(image->hotspot_x),
                          static_cast<int32_t>(image->hotspot_y));
}

void Seat::settle() {
    // left_ counts only within one batch.
    left_ = nullptr;
    // Empty means no focus, which differs from window 0, a part of the screen that has it.
    std::optional<HostWindowId> focused;
    if (std::optional<Target> target = focus_ ? target_of_(focus_) : std::nullopt)
        focused = target->window;
    // Going from window 3 to window 5 in one batch tells only FocusGained for 5; going between two
    // views of the screen (0 and 0) tells nothing.
    if (focused != focused_) {
        HostEvent e;
        e.kind = focused ? HostEvent::Kind::FocusGained : HostEvent::Kind::FocusLost;
        std::optional<HostWindowId> told = std::exchange(focused_, focused);
        push(e, nullptr);
        // push() had no surface and set window 0. On a loss focused is empty and differs from the
        // old value, so told surely holds a window.
        events_.back().window = focused ? *focused : *told;
    }
    // After the focus event, so that the repeat follows it in the queue; at most one per call.
    if (std::optional<HostEvent> e = keyboard_.repeat(clock_()))
        push(*e, focus_);
}

// focused_ stays, so the next settle() can still tell the loss, by window id, after the surface
// has gone.
void Seat::forget(wl_surface* surface) {
    if (pointer_surface_ == surface)
        pointer_surface_ = nullptr;
    if (focus_ == surface)
        focus_ = nullptr;
    if (left_ == surface)
        left_ = nullptr;
}

} // namespace win16::wayland
