#include "help/help_window_registry.h"

#include "dialog/placement.h"
#include "text/ansi.h"
#include "window/desktop_windows.h"
#include "window/procs.h"
#include "window/state.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace win16::help {
namespace {

constexpr char class_name[] = "Win16HelpWindow";
constexpr DWORD window_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

LRESULT help_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A handle stays ours while it names a window of our procedure: handles of
// an ended session die without a message, and may come back for others.
bool is_help_window(HWND hwnd) {
    const window::Window* w = window::state().tree.find(hwnd);
    return w && w->proc == help_window_proc;
}

class Registry {
  public:
    HelpWindow* find(HWND hwnd) {
        auto it = windows_.find(hwnd);
        return it != windows_.end() && is_help_window(hwnd) ? it->second.get() : nullptr;
    }

    HelpWindow* find(std::string_view file_name) {
        prune();
        for (auto& [hwnd, w] : windows_) {
            const window::Window* record = window::state().tree.find(hwnd);
            if (!record->destroying && text::compare_no_case(w->file_name(), file_name) == 0)
                return w.get();
        }
        return nullptr;
    }

    std::vector<HWND> handles() {
        prune();
        std::vector<HWND> out;
        for (const auto& entry : windows_)
            out.push_back(entry.first);
        return out;
    }

    HelpWindow& add(HWND hwnd, std::string file_name) {
        auto& slot = windows_[hwnd];
        slot = std::make_unique<HelpWindow>(hwnd, std::move(file_name));
        return *slot;
    }

    // The window is going. Its object may still be on the stack, handling
    // the message that destroys it, so it goes once no message is.
    void retire(HWND hwnd) {
        auto it = windows_.find(hwnd);
        if (it == windows_.end())
            return;
        retired_.push_back(std::move(it->second));
        windows_.erase(it);
    }

    class Handling {
      public:
        explicit Handling(Registry& r) : r_(r) { ++r_.depth_; }
        ~Handling() {
            if (--r_.depth_ == 0)
                r_.retired_.clear();
        }
        Handling(const Handling&) = delete;
        Handling& operator=(const Handling&) = delete;

      private:
        Registry& r_;
    };

    void prune() {
        std::erase_if(windows_, [](const auto& entry) { return !is_help_window(entry.first); });
    }

  private:
    std::map<HWND, std::unique_ptr<HelpWindow>> windows_;
    std::vector<std::unique_ptr<HelpWindow>> retired_;
    int depth_ = 0;
};

// Never destroyed: help windows still open at exit would otherwise delete
// their fonts after GDI has gone.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

LRESULT help_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Registry& r = registry();
    Registry::Handling handling(r);
    if (message == WM_NCDESTROY)
        r.retire(hwnd);
    if (HelpWindow* w = r.find(hwnd))
        return w->on_message(message, wParam, lParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The class lives as long as the session; each session needs it anew.
bool ensure_class() {
    window::mark_layer_proc(help_window_proc);
    if (const window::WindowClass* c = window::state().classes.find(class_name, 0))
        return c->proc == help_window_proc;
    WNDCLASS wc{};
    wc.lpfnWndProc = help_window_proc;
    wc.hInstance = 0;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = class_name;
    return RegisterClass(&wc) != 0;
}

// Seven tenths of the monitor that the dialogs open on high, centred, and
// three fifths of it wide at its right edge: on a shared screen the
// program's dialogs open at the left, so both stay in sight. On a desktop
// they open centred, so there it goes beside the active window, on the side
// with more room and no wider than that room, where that room is a third of
// the monitor or more.
Rect initial_rect() {
    Rect area = dialog::dialog_area();
    int width = area.width() * 3 / 5;
    int height = area.height() * 7 / 10;
    int top = area.top + (area.height() - height) / 2;
    Rect at{area.right - width, top, area.right, top + height};
    const window::Window* active =
        window::on_desktop() ? window::state().tree.find(window::state().focus.active) : nullptr;
    if (!active)
        return at;
    int left_room = active->window_rect.left - area.left;
    int right_room = area.right - active->window_rect.right;
    int room = std::max(left_room, right_room);
    if (room < area.width() / 3)
        return at;
    width = std::min(width, room);
    if (right_room >= left_room)
        return {area.right - width, top, area.right, top + height};
    return {area.left, top, area.left + width, top + height};
}

} // namespace

bool show_help(std::string_view file_name, HelpFile file, uint32_t context) {
    if (!find_topic(file, context))
        return false;
    Registry& r = registry();
    std::string title = file.title;
    HelpWindow* w = r.find(file_name);
    bool fresh = !w;
    if (fresh) {
        if (!ensure_class())
            return false;
        Rect at = initial_rect();
        HWND hwnd = CreateWindow(class_name, title.c_str(), window_style, static_cast<INT>(at.left),
                                 static_cast<INT>(at.top), static_cast<INT>(at.width()),
                                 static_cast<INT>(at.height()), 0, 0, 0, nullptr);
        if (!hwnd)
            return false;
        w = &r.add(hwnd, std::string(file_name));
    }
    HWND hwnd = w->handle();
    w->show(std::move(file), context);
    // From here on the window may go at any message: only its handle is used.
    SetWindowText(hwnd, title.c_str());
    if (fresh)
        ShowWindow(hwnd, SW_SHOWNORMAL);
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetActiveWindow(hwnd);
    return true;
}

void close_help(std::string_view file_name) {
    if (HelpWindow* w = registry().find(file_name))
        DestroyWindow(w->handle());
}

void close_all_help() {
    for (HWND hwnd : registry().handles())
        DestroyWindow(hwnd);
}

HelpWindow* find_help_window(std::string_view file_name) {
    return registry().find(file_name);
}

} // namespace win16::help
