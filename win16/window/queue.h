// The message queue and the message loop, for the program (GetMessage and
// friends) and for the layer's own modal loops (dialog boxes, message boxes).
// queue.cpp says at its top what the program may rely on.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <optional>

namespace win16::window {

// Which messages a GetMessage or PeekMessage takes: those of one window (or
// of any, hwnd 0) whose number lies in [first, last] (any, when both are 0).
struct MessageFilter {
    HWND hwnd = 0;
    UINT first = 0;
    UINT last = 0;

    bool matches(const MSG& msg) const {
        if (hwnd && msg.hwnd != hwnd)
            return false;
        return (first == 0 && last == 0) || (msg.message >= first && msg.message <= last);
    }
};

// The posted messages and the quit request.
class MessageQueue {
  public:
    void post(const MSG& msg) { posted_.push_back(msg); }
    std::optional<MSG> take(const MessageFilter& filter, bool remove);
    void post_quit(int code) {
        quit_ = true;
        quit_code_ = code;
    }
    // WM_QUIT, once PostQuitMessage was called.
    std::optional<MSG> take_quit(bool remove);
    void clear() { *this = MessageQueue{}; }

  private:
    std::deque<MSG> posted_;
    bool quit_ = false;
    int quit_code_ = 0;
};

// The next message, as GetMessage takes it: blocks in the host until there
// is one. False when it is WM_QUIT. idle runs each time the queue has run
// empty, before the loop blocks.
bool get_message(MSG& msg, const MessageFilter& filter = {},
                 const std::function<void()>& idle = {});
// As PeekMessage: false at once when nothing is waiting.
bool peek_message(MSG& msg, const MessageFilter& filter, bool remove);
// As TranslateMessage and DispatchMessage.
bool translate_message(const MSG& msg);
LRESULT dispatch_message(const MSG& msg);
// Posts a message as PostMessage does; false for a window that is gone.
bool post_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A nested loop that keeps every window's messages moving, as DialogBox
// needs. Before each message it asks done(); each message goes to filter
// first (true: it was handled there, e.g. by a hook or IsDialogMessage),
// else it is translated and dispatched. idle runs whenever the queue is
// empty (WM_ENTERIDLE). A WM_QUIT ends the loop and is posted again, so
// that the outer loop ends too; run_modal_loop then returns false.
struct ModalLoop {
    std::function<bool()> done;
    std::function<bool(MSG&)> filter;
    std::function<void()> idle;
};
bool run_modal_loop(const ModalLoop& loop);

// Shows the host what changed on the screen.
void present_screen();

} // namespace win16::window
