#include "host/sdl_host.h"

#include "host/desktop_picture.h"
#include "host/key_names.h"
#include "host/screen_size.h"
#include "host/sdl_keys.h"
#include "sound/alsa_output.h"
#include "text/ansi.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace win16 {
namespace {

constexpr Size desktop_window{800, 600};
constexpr Size smallest_desktop{640, 480};

// Other buttons, such as the side ones, give nothing, and translate drops their events.
std::optional<int> button_of(uint8_t sdl_button) {
    switch (sdl_button) {
    case SDL_BUTTON_LEFT: return HostEvent::Left;
    case SDL_BUTTON_RIGHT: return HostEvent::Right;
    case SDL_BUTTON_MIDDLE: return HostEvent::Middle;
    default: return std::nullopt;
    }
}

} // namespace

// SDL counts the starts of a subsystem, so ok_ records whether this object owes a matching quit.
SdlVideo::SdlVideo() : ok_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}

SdlVideo::~SdlVideo() {
    if (ok_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last part of SDL gone: let it release what it keeps for all of
    // them (its D-Bus connection).
    if (SDL_WasInit(0) == 0)
        SDL_Quit();
}

std::unique_ptr<SdlHost> SdlHost::create(HostMode mode, std::string& error) {
    // Without a GPU, an accelerated window surface goes through software
    // OpenGL at many times the cost.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Setup is an ordinary window: it must not keep the real saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Ctrl+C and kill end the process as usual instead of becoming a close
    // request that the saver ignores.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's own close event is the close request; no second one.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");

    auto video = std::make_unique<SdlVideo>();
    if (!video->ok()) {
        error = SDL_GetError();
        return nullptr;
    }
    // Drivers that show nothing are taken only when asked for by name.
    std::string_view driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error = "SDL found no display, only its \"" + std::string(driver) + "\" driver";
        return nullptr;
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Size fallback{bounds.w, bounds.h};
    if (mode == HostMode::Desktop) {
        SDL_Rect usable = bounds;
        SDL_GetDisplayUsableBounds(0, &usable);
        fallback = {std::max(smallest_desktop.width, std::min(desktop_window.width, usable.w)),
                    std::max(smallest_desktop.height, std::min(desktop_window.height, usable.h))};
    }
    std::optional<Size> size = configured_screen_size(fallback, error);
    if (!size)
        return nullptr;

    std::unique_ptr<SdlHost> host(new SdlHost(std::move(video), *size));
    bool full = mode == HostMode::Fullscreen;
    Uint32 flags = full ? SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALWAYS_ON_TOP : 0;
    // A fullscreen window is as large as the display from the start, so that
    // it covers it where no window manager makes it so.
    SDL_Rect place =
        full ? bounds
             : SDL_Rect{static_cast<int>(SDL_WINDOWPOS_CENTERED),
                        static_cast<int>(SDL_WINDOWPOS_CENTERED), size->width, size->height};
    host->window_.reset(SDL_CreateWindow("Quivera", place.x, place.y, place.w, place.h, flags));
    if (!host->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    host->fullscreen_ = full;
    host->screen_ = std::make_unique<SdlScreen>(host->window(), *size);
    if (!host->screen_->has_window_pixels()) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_StartTextInput();

    int mouse_x = 0, mouse_y = 0, window_x = 0, window_y = 0;
    SDL_GetGlobalMouseState(&mouse_x, &mouse_y);
    SDL_GetWindowPosition(host->window(), &window_x, &window_y);
    host->cursor_ = host->to_screen(mouse_x - window_x, mouse_y - window_y);

    host->audio_ = std::make_unique<AlsaOutput>();
    return host;
}

SdlHost::SdlHost(std::unique_ptr<SdlVideo> video, Size size)
    : video_(std::move(video)), size_(size) {}

std::optional<HostEvent> SdlHost::wait_event(uint64_t deadline_ms) {
    // A sound that has played out closes its device here; the saver's
    // timer brings a wait soon enough.
    if (audio_)
        audio_->settle();
    for (;;) {
        SDL_Event event;
        uint64_t now = now_ms();
        int got = 0;
        if (deadline_ms == no_deadline)
            got = SDL_WaitEvent(&event);
        else if (deadline_ms <= now)
            got = SDL_PollEvent(&event);
        else
            got = SDL_WaitEventTimeout(
                &event, static_cast<int>(std::min<uint64_t>(deadline_ms - now, INT_MAX)));
        if (!got) {
            if (deadline_ms != no_deadline && now_ms() >= deadline_ms)
                return std::nullopt;
            continue;
        }
        if (std::optional<HostEvent> e = translate(event))
            return e;
    }
}

// Counts from the host's construction on a steady clock, so setting the system time does not
// disturb deadlines. calendar_seconds does follow the system time.
uint64_t SdlHost::now_ms() const {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

long long SdlHost::calendar_seconds() const {
    return static_cast<long long>(std::time(nullptr));
}

// Takes off the picture's place in the window and clamps to the screen. A 640 x 480 screen in a
// 1920 x 1080 window has its origin at 640,300: window position 700,310 becomes 60,10, and the
// border's 0,0 becomes 0,0.
Point SdlHost::to_screen(int window_x, int window_y) const {
    Point origin = screen_->origin();
    return {std::clamp(window_x - origin.x, 0, size_.width - 1),
            std::clamp(window_y - origin.y, 0, size_.height - 1)};
}

// An empty result means that the event has no counterpart or was handled here. Cases that break go
// on to get position and modifiers below.
std::optional<HostEvent> SdlHost::translate(const SDL_Event& event) {
    HostEvent e;
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        // Clamping also makes movement within the border compare equal when the nearest screen
        // point stays the same.
        Point p = to_screen(event.motion.x, event.motion.y);
        // A warp of ours comes back as motion to where the cursor already is.
        if (p == cursor_)
            return std::nullopt;
        cursor_ = p;
        e.kind = HostEvent::Kind::MouseMove;
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        std::optional<int> button = button_of(event.button.button);
        if (!button)
            return std::nullopt;
        // The click's own position counts, even if no motion event led there; no separate
        // MouseMove is sent.
        cursor_ = to_screen(event.button.x, event.button.y);
        e.kind = event.type == SDL_MOUSEBUTTONDOWN ? HostEvent::Kind::ButtonDown
                                                   : HostEvent::Kind::ButtonUp;
        e.button = *button;
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: return key_event(event.key);
    // Text that did not come directly behind a key press, as from an input method. key_event has
    // already taken the rest off the queue.
    case SDL_TEXTINPUT:
        e.kind = HostEvent::Kind::Text;
        e.text = text::utf8_to_ansi(event.text.text);
        if (e.text.empty())
            return std::nullopt;
        break;
    case SDL_QUIT: e.kind = HostEvent::Kind::CloseRequest; break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: e.kind = HostEvent::Kind::CloseRequest; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: e.kind = HostEvent::Kind::FocusLost; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: e.kind = HostEvent::Kind::FocusGained; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: screen_->rebind(); return std::nullopt;
        case SDL_WINDOWEVENT_EXPOSED: screen_->present_all(); return std::nullopt;
        default: return std::nullopt;
        }
        break;
    default: return std::nullopt;
    }
    e.x = cursor_.x;
    e.y = cursor_.y;
    e.modifiers = sdl_keys::modifiers_from_sdl(static_cast<uint16_t>(SDL_GetModState()));
    return e;
}

std::optional<HostEvent> SdlHost::key_event(const SDL_KeyboardEvent& key) {
    HostEvent e;
    e.kind = key.type == SDL_KEYDOWN ? HostEvent::Kind::KeyDown : HostEvent::Kind::KeyUp;
    e.x = cursor_.x;
    e.y = cursor_.y;
    e.vk = sdl_keys::vk_from_sdl(key.keysym);
    e.repeat = key.repeat != 0;
    e.modifiers = sdl_keys::modifiers_from_sdl(key.keysym.mod);
    if (e.kind == HostEvent::Kind::KeyDown) {
        // What the key types comes as the event right behind it.
        SDL_Event next;
        std::string typed;
        // Looks at the head of the queue first and removes the event only if it is text. Asking
        // for text straight away could take what a later key typed.
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
            next.type == SDL_TEXTINPUT &&
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1)
            typed = next.text.text;
        // With Alt alone the typed text is dropped, though it has left the queue. Ctrl and Alt
        // together, which is how Windows reports AltGr, keep it.
        bool alt_alone = (e.modifiers & HostEvent::Alt) && !(e.modifiers & HostEvent::Ctrl);
        // SDL types no control characters; Windows does.
        e.text = !typed.empty() && !alt_alone ? text::utf8_to_ansi(typed)
                                              : keys::control_text(e.vk, e.modifiers);
    }
    // A key without a code is still passed on if it typed something; its release carries no text
    // and is dropped.
    if (e.vk == 0 && e.text.empty())
        return std::nullopt;
    return e;
}

void SdlHost::show_cursor(bool shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SdlHost::set_cursor_pos(Point p) {
    // Stored before the warp, so that the motion event SDL sends back matches cursor_ and
    // translate drops it. Adding the origin below is the reverse of to_screen.
    cursor_ = {std::clamp(p.x, 0, size_.width - 1), std::clamp(p.y, 0, size_.height - 1)};
    Point origin = screen_->origin();
    SDL_WarpMouseInWindow(window(), cursor_.x + origin.x, cursor_.y + origin.y);
}

void SdlHost::draw_desktop(Surface& picture) {
    draw_sample_desktop(picture);
}

void SdlHost::set_fullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_)
        return;
    // size_ stays the same: only the window grows or shrinks around the virtual screen.
    fullscreen_ = fullscreen;
    // The window changes size; the resize event moves the screen over.
    SDL_SetWindowFullscreen(window(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_SetWindowAlwaysOnTop(window(), fullscreen ? SDL_TRUE : SDL_FALSE);
}

} // namespace win16
