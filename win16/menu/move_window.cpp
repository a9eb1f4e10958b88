/*
 * Moves a window in a modal loop that ends on a key, a mouse button or the window's destruction.
 * Mover notes where the window starts, filter sorts messages to mouse or key, and both reach the
 * window only through move_to. In mouse mode the arrows do nothing; in key mode mouse movement
 * does nothing. The starting position stays fixed throughout, so Escape can restore it in either
 * mode.
 */
#include "menu/move_window.h"

#include "hooks/msg_filter.h"
#include "window/queue.h"
#include "window/state.h"
#include "window/window_pos.h"

namespace win16::menu {
namespace {

constexpr int key_step = 8;

window::WindowTree& tree() {
    return window::state().tree;
}

class Mover {
  public:
    Mover(HWND hwnd, bool by_mouse, Point start) : hwnd_(hwnd), by_mouse_(by_mouse), start_(start) {
        window::Window* w = tree().find(hwnd);
        Point at = window::position_origin(hwnd);
        // Kept relative to position_origin, the form that move_to hands to set_window_pos.
        origin_ = w ? Point{w->window_rect.left - at.x, w->window_rect.top - at.y} : Point{};
        now_ = origin_;
        if (by_mouse_)
            SetCapture(hwnd_);
    }
    ~Mover() {
        if (by_mouse_ && window::state().focus.capture == hwnd_)
            ReleaseCapture();
    }
    Mover(const Mover&) = delete;
    Mover& operator=(const Mover&) = delete;

    void run() {
        window::ModalLoop loop;
        loop.done = [this] { return done_ || !tree().find(hwnd_); };
        loop.filter = [this](MSG& msg) { return filter(msg); };
        window::run_modal_loop(loop);
    }

  private:
    bool filter(MSG& msg) {
        if (hooks::call_msg_filter(MSGF_MOVE, msg))
            return true;
        UINT m = msg.message;
        if ((m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
            (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK)) {
            mouse(msg);
            return true;
        }
        if (m >= WM_KEYFIRST && m <= WM_KEYLAST) {
            if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN)
                key(msg.wParam);
            return true;
        }
        return false;
    }

    void mouse(const MSG& msg) {
        // The offset is counted from the press, not from the last move, so a skipped mouse message
        // causes no drift. With the origin at (100, 50), the press at (120, 60) and the mouse at
        // (150, 55), the window goes to (130, 45).
        if (by_mouse_ && msg.message == WM_MOUSEMOVE)
            move_to({origin_.x + msg.pt.x - start_.x, origin_.y + msg.pt.y - start_.y});
        else if (by_mouse_ ? msg.message == WM_LBUTTONUP : msg.message == WM_LBUTTONDOWN)
            done_ = true;
    }

    void key(WPARAM vk) {
        switch (vk) {
        case VK_ESCAPE:
            move_to(origin_);
            done_ = true;
            break;
        case VK_RETURN: done_ = true; break;
        case VK_LEFT: step(-key_step, 0); break;
        case VK_RIGHT: step(key_step, 0); break;
        case VK_UP: step(0, -key_step); break;
        case VK_DOWN: step(0, key_step); break;
        default: break;
        }
    }

    void step(int dx, int dy) {
        // During a drag the next mouse move is worked out from origin_ and would undo a key step.
        if (!by_mouse_)
            move_to({now_.x + dx, now_.y + dy});
    }

    void move_to(Point p) {
        if (p == now_)
            return;
        now_ = p;
        window::set_window_pos(hwnd_, 0, p.x, p.y, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    HWND hwnd_;
    bool by_mouse_;
    Point start_;
    Point origin_;
    Point now_;
    bool done_ = false;
};

} // namespace

void track_move(HWND hwnd, bool by_mouse, Point start) {
    Mover mover(hwnd, by_mouse, start);
    mover.run();
}

} // namespace win16::menu
