// GetMessage, PeekMessage, DispatchMessage, PostMessage, PostQuitMessage.
//
// What the program may rely on:
// - One queue and one thread. GetMessage takes, in this order: posted
//   messages, oldest first; WM_QUIT once PostQuitMessage has been called;
//   input from the host, in the order it came; WM_PAINT for a window with
//   something invalid (top of the z-order first, parents before children);
//   WM_TIMER for a due timer. So WM_PAINT comes only when nothing else is
//   waiting, and WM_TIMER only when not even a WM_PAINT is.
// - WM_PAINT stays until the window is validated (BeginPaint and EndPaint,
//   as DefWindowProc does, or ValidateRect).
// - WM_TIMER: one message per due timer, never a pile of them. A timer is due
//   again one interval after it was last due, not after it was last taken, so
//   25 ms gives 40 messages a second; a timer that fell behind by more than an
//   interval (a long handler) gives one message and takes up its beat again.
//   lParam is the TIMERPROC, if any; DispatchMessage then calls that instead.
// - When nothing is waiting, GetMessage shows the host what changed on the
//   screen and blocks in the host until the next event or the next timer.
//   PeekMessage shows the changes too, and returns FALSE at once.
// - SendMessage calls the window procedure at once, nested in the caller.
//   PostMessage to a window that is gone fails; a message already posted to
//   a window that then goes is still taken, and DispatchMessage drops it.
// - TranslateMessage posts the WM_CHAR (or WM_SYSCHAR) that a key-down types,
//   so the character comes next, before any later input.
// - MSG.time is GetTickCount when the event came or the message was posted;
//   MSG.pt the cursor's position then (the mouse event's for mouse input).
// - Modal loops of the layer (dialog boxes) run the same queue through
//   run_modal_loop, so every window's messages and timers keep moving; a
//   WM_QUIT taken there is posted again for the loop outside.
#include "window/queue.h"

#include "core/trace.h"
#include "window/input.h"
#include "window/message_trace.h"
#include "window/paint.h"
#include "window/procs.h"
#include "window/state.h"

namespace win16::window {
namespace {

POINT cursor_point() {
    Point p = state().host ? state().host->cursor_pos() : Point{};
    return POINT{static_cast<INT>(p.x), static_cast<INT>(p.y)};
}

MSG stamped(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = static_cast<DWORD>(now_ms());
    msg.pt = cursor_point();
    return msg;
}

// One event from the host if it has one now; false when it has none.
bool poll_host() {
    WindowSystem& s = state();
    if (!s.host)
        return false;
    std::optional<HostEvent> event = s.host->wait_event(s.host->now_ms());
    if (!event)
        return false;
    s.input.arrive(*event, now_ms());
    return true;
}

// poll false: the host was just asked and had nothing.
std::optional<MSG> take_waiting(const MessageFilter& filter, bool remove, bool poll = true) {
    WindowSystem& s = state();
    for (;;) {
        if (auto msg = s.queue.take(filter, remove))
            return msg;
        if (auto msg = s.queue.take_quit(remove))
            return msg;
        bool routing = s.input.has_unrouted();
        if (auto msg = s.input.next(filter, remove))
            return msg;
        if (routing)
            continue; // what routing posted comes first
        if (!poll || !poll_host())
            break;
    }
    if (HWND hwnd = window_to_paint(filter))
        return stamped(hwnd, WM_PAINT, 0, 0);
    if (auto msg = s.timers.take_due(now_ms(), filter, remove)) {
        msg->time = static_cast<DWORD>(now_ms());
        msg->pt = cursor_point();
        return msg;
    }
    return std::nullopt;
}

} // namespace

std::optional<MSG> MessageQueue::take(const MessageFilter& filter, bool remove) {
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (!filter.matches(*it))
            continue;
        MSG msg = *it;
        if (remove)
            posted_.erase(it);
        return msg;
    }
    return std::nullopt;
}

std::optional<MSG> MessageQueue::take_quit(bool remove) {
    if (!quit_)
        return std::nullopt;
    if (remove)
        quit_ = false;
    MSG msg = stamped(0, WM_QUIT, static_cast<WPARAM>(quit_code_), 0);
    return msg;
}

bool get_message(MSG& msg, const MessageFilter& filter, const std::function<void()>& idle) {
    WindowSystem& s = state();
    bool poll = true;
    for (;;) {
        if (auto taken = take_waiting(filter, true, poll)) {
            msg = *taken;
            return msg.message != WM_QUIT;
        }
        if (idle) {
            idle();
            if (auto taken = take_waiting(filter, true)) {
                msg = *taken;
                return msg.message != WM_QUIT;
            }
        }
        if (!s.host) {
            // Nothing could ever arrive: end the loop rather than hang.
            msg = stamped(0, WM_QUIT, 0, 0);
            return false;
        }
        present_screen();
        uint64_t deadline = s.timers.next_due().value_or(Host::no_deadline);
        std::optional<HostEvent> event = s.host->wait_event(deadline);
        if (event)
            s.input.arrive(*event, now_ms());
        poll = event.has_value();
    }
}

bool peek_message(MSG& msg, const MessageFilter& filter, bool remove) {
    if (auto taken = take_waiting(filter, remove)) {
        msg = *taken;
        return true;
    }
    present_screen();
    return false;
}

bool translate_message(const MSG& msg) {
    return state().input.translate(msg);
}

LRESULT dispatch_message(const MSG& msg) {
    if (msg.message == WM_TIMER && msg.lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg.lParam);
        // Only a procedure that a timer was set with is ever called.
        if (!state().timers.runs(msg.hwnd, static_cast<UINT>(msg.wParam), proc))
            return 0;
        DWORD now = static_cast<DWORD>(now_ms());
        trace::ProgramScope program;
        proc(msg.hwnd, WM_TIMER, static_cast<UINT>(msg.wParam), now);
        return 0;
    }
    if (!msg.hwnd)
        return 0;
    return send(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

bool post_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !state().tree.find(hwnd))
        return false;
    state().queue.post(stamped(hwnd, message, wParam, lParam));
    return true;
}

bool run_modal_loop(const ModalLoop& loop) {
    MSG msg;
    while (!loop.done || !loop.done()) {
        if (!get_message(msg, {}, loop.idle)) {
            state().queue.post_quit(static_cast<INT>(msg.wParam));
            return false;
        }
        if (loop.filter && loop.filter(msg))
            continue;
        translate_message(msg);
        dispatch_message(msg);
    }
    return true;
}

void present_screen() {
    WindowSystem& s = state();
    if (!s.host)
        return;
    if (s.windows) {
        // Each window is shown apart; the host's screen shows nothing.
        s.desktop_windows.sync(*s.windows);
        s.host->present({});
        return;
    }
    Surface* scr = s.host->device().surface();
    if (!scr) {
        s.host->present({});
        return;
    }
    if (!scr->dirty().any())
        return;
    const std::vector<Rect>& changed = scr->dirty().take();
    s.host->present(changed);
}

} // namespace win16::window

using namespace win16;
using namespace win16::window;

BOOL WINAPI GetMessage(MSG* lpmsg, HWND hwnd, UINT uMsgFilterMin, UINT uMsgFilterMax) {
    trace::Call call("GetMessage", trace::Deferred{[lpmsg] { return msg_text(lpmsg); }}, hwnd,
                     uMsgFilterMin, uMsgFilterMax);
    MSG msg{};
    bool more = get_message(msg, {hwnd, uMsgFilterMin, uMsgFilterMax});
    if (lpmsg)
        *lpmsg = msg;
    return call.result(BOOL{more});
}

BOOL WINAPI PeekMessage(MSG* lpmsg, HWND hwnd, UINT uFilterFirst, UINT uFilterLast, UINT fuRemove) {
    trace::Call call("PeekMessage", trace::Deferred{[lpmsg] { return msg_text(lpmsg); }}, hwnd,
                     uFilterFirst, uFilterLast, fuRemove);
    MSG msg{};
    bool found = peek_message(msg, {hwnd, uFilterFirst, uFilterLast}, (fuRemove & PM_REMOVE) != 0);
    if (found && lpmsg)
        *lpmsg = msg;
    return call.result(BOOL{found});
}

LONG WINAPI DispatchMessage(const MSG* lpmsg) {
    // Formatted only for a trace: this runs every tick.
    trace::Call call("DispatchMessage", trace::Raw{trace::enabled() ? msg_text(lpmsg) : ""});
    return call.result(static_cast<LONG>(lpmsg ? dispatch_message(*lpmsg) : 0));
}

BOOL WINAPI PostMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    trace::Call call("PostMessage", hwnd, uMsg, wParam, traced_lparam(hwnd, uMsg, lParam));
    return call.result(BOOL{post_message(hwnd, uMsg, wParam, lParam)});
}

void WINAPI PostQuitMessage(INT nExitCode) {
    trace::Call call("PostQuitMessage", nExitCode);
    state().queue.post_quit(nExitCode);
}
