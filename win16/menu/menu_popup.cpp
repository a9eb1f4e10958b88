/*
 * Shows a window's system menu as a popup and runs a modal loop over it. track_system_menu builds
 * a Popup, whose constructor copies the items, sizes and places the window and captures the mouse.
 * Its run then passes messages to filter, where keys and mouse end in select, choose or a
 * dismissal. Painting takes another path: popup_proc finds the Popup through a pointer kept in the
 * window's extra bytes, so the Popup must not go away before its window does.
 */
#include "menu/menu_popup.h"

#include "dialog/mnemonics.h"
#include "gdi/fonts.h"
#include "gdi/scoped_gdi.h"
#include "hooks/msg_filter.h"
#include "menu/system_menu.h"
#include "text/ansi.h"
#include "window/create.h"
#include "window/metrics.h"
#include "window/nonclient.h"
#include "window/procs.h"
#include "window/queue.h"
#include "window/rects.h"
#include "window/state.h"
#include "window/window_pos.h"

#include <cstring>
#include <optional>
#include <string>

namespace win16::menu {
namespace {

using gdi::OwnedObject;
using gdi::PaintDc;
using gdi::Selected;
using gdi::WindowDc;

constexpr const char* popup_class_name = "#32768";

window::WindowTree& tree() {
    return window::state().tree;
}

HFONT menu_font() {
    return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// For an item "&Close", tab, "Alt+F4" this gives "&Close" and key_of gives "Alt+F4". With no tab,
// find returns npos and the whole text is the label.
std::string label_of(const MenuItem& item) {
    return item.text.substr(0, item.text.find('\t'));
}

std::string key_of(const MenuItem& item) {
    size_t tab = item.text.find('\t');
    return tab == std::string::npos ? std::string() : item.text.substr(tab + 1);
}

bool is_key_message(UINT m) {
    return m >= WM_KEYFIRST && m <= WM_KEYLAST;
}

bool is_mouse_message(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
           (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

class Popup {
  public:
    Popup(HWND owner, bool by_keyboard);
    ~Popup();
    Popup(const Popup&) = delete;
    Popup& operator=(const Popup&) = delete;

    // The id of the item chosen, if any.
    std::optional<UINT> run();
    void paint(HDC dc);

  private:
    void measure();
    void place();
    bool filter(MSG& msg);
    void key(const MSG& msg);
    void mouse(const MSG& msg);
    void select(int index);
    void choose(int index);
    int item_at(POINT pt) const;
    int count() const { return static_cast<int>(items_.size()); }

    HWND owner_;
    // A copy taken while the popup is built; later changes to the menu do not reach it.
    std::vector<MenuItem> items_;
    // Stays 0 when there is nothing to show or creation fails; run then returns at once with no
    // choice.
    HWND window_ = 0;
    int selected_ = -1;
    bool finished_ = false;
    std::optional<UINT> chosen_;
    int item_height_ = 0;
    int margin_ = 0;
    int width_ = 0; // of the client area
};

Popup* popup_of(HWND hwnd) {
    window::Window* w = tree().find(hwnd);
    Popup* p = nullptr;
    if (w && w->extra.size() >= sizeof p)
        std::memcpy(&p, w->extra.data(), sizeof p);
    return p;
}

LRESULT CALLBACK popup_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        // lParam leads to the Popup that place passed to create_window. It is stored this early so
        // that later messages can find it, and DefWindowProc still runs to let the creation go on.
        if (window::Window* w = tree().find(hwnd); w && w->extra.size() >= sizeof(void*)) {
            void* p = reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams;
            std::memcpy(w->extra.data(), &p, sizeof p);
        }
        break;
    case WM_ERASEBKGND: return 1; // WM_PAINT draws all of it
    case WM_PAINT: {
        PaintDc dc(hwnd);
        if (Popup* p = popup_of(hwnd); p && dc.get())
            p->paint(dc.get());
        return 0;
    }
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void ensure_popup_class() {
    const window::WindowClass* c = window::state().classes.find(popup_class_name, 0);
    // The procedure is compared too, so a class of the same name with another procedure does not
    // count.
    if (c && c->proc == popup_proc)
        return;
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = popup_proc;
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = popup_class_name;
    window::mark_layer_proc(popup_proc);
    RegisterClass(&wc);
}

Popup::Popup(HWND owner, bool by_keyboard) : owner_(owner) {
    HMENU menu = system_menu(owner);
    if (std::vector<MenuItem>* items = menu_items(menu))
        items_ = *items;
    if (items_.empty())
        return;
    // Both messages go out before measure and place, which need the final items. The menu handle
    // is also looked up again afterwards, in case the owner's answer replaced the menu.
    window::send(owner, WM_INITMENU, menu, 0);
    window::send(owner, WM_INITMENUPOPUP, menu, MAKELPARAM(0, TRUE));
    if (std::vector<MenuItem>* items = menu_items(system_menu(owner)))
        items_ = *items; // WM_INITMENU may have changed them
    if (by_keyboard)
        selected_ = 0;
    ensure_popup_class();
    measure();
    place();
}

Popup::~Popup() {
    if (!window_)
        return;
    if (window::state().focus.capture == window_)
        ReleaseCapture();
    window::destroy_window(window_);
}

void Popup::measure() {
    WindowDc dc(0);
    Selected font(dc.get(), menu_font());
    auto width_of = [&](const std::string& text, UINT format) {
        RECT rc{0, 0, 0, 0};
        if (!text.empty())
            DrawText(dc.get(), text.c_str(), -1, &rc, format | DT_CALCRECT | DT_SINGLELINE);
        return static_cast<int>(rc.right - rc.left);
    };
    int labels = 0, keys = 0;
    for (const MenuItem& item : items_) {
        labels = std::max(labels, width_of(label_of(item), 0));
        keys = std::max(keys, width_of(key_of(item), DT_NOPREFIX));
    }
    gdi::FontMetrics m = gdi::font_metrics(menu_font());
    margin_ = std::max(4, m.average_width * 2);
    item_height_ = std::max(window::metric(SM_CYMENU), m.height + 2);
    // With a margin of 14, labels 60 wide and keys 40 wide, this is 14 + 60 + 28 + 40 + 14 = 156;
    // without keys it is 88.
    width_ = margin_ + labels + (keys ? margin_ * 2 + keys : 0) + margin_;
}

void Popup::place() {
    window::Window* w = tree().find(owner_);
    if (!w)
        return;
    window::Frame f = window::frame_of(w->style, w->ex_style);
    int border = window::metric(SM_CXBORDER);
    int cx = width_ + 2 * border;
    int cy = item_height_ * count() + 2 * border;
    Rect screen = tree().desktop().window_rect;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // forbids, when the menu is wider than the screen. On a screen 640 wide, a menu of 158 starts
    // at 482 at most.
    int x = std::clamp(w->window_rect.left + f.thickness, 0, std::max(0, screen.right - cx));
    int y = w->window_rect.top + f.thickness + f.caption;
    // Without room below, the menu goes above. With the owner's top at 400, thickness 4, caption
    // 20, cy 100 and the screen's bottom at 480, y is 424, the menu would end at 524, and y
    // becomes 404 - 100 = 304.
    if (y + cy > screen.bottom)
        y = std::max(0, w->window_rect.top + f.thickness - cy);
    window_ = window::create_window(WS_EX_TOPMOST, popup_class_name, "", WS_POPUP | WS_BORDER, x, y,
                                    cx, cy, owner_, 0, 0, this);
    if (!window_)
        return;
    window::set_window_pos(window_, HWND_TOP, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The capture brings in presses outside the popup as well, which mouse needs to dismiss the
    // menu.
    SetCapture(window_);
}

std::optional<UINT> Popup::run() {
    if (!window_)
        return std::nullopt;
    window::ModalLoop loop;
    // Messages handled during the loop can destroy either window, so both are looked up by handle
    // each time.
    loop.done = [this] { return finished_ || !tree().find(window_) || !tree().find(owner_); };
    loop.filter = [this](MSG& msg) { return filter(msg); };
    window::run_modal_loop(loop);
    return chosen_;
}

bool Popup::filter(MSG& msg) {
    // The hooks come first, and a message they take never reaches the menu. Key and mouse messages
    // are then swallowed even when the menu has no use for them, so no other window acts on them.
    if (hooks::call_msg_filter(MSGF_MENU, msg))
        return true;
    if (is_key_message(msg.message)) {
        key(msg);
        return true;
    }
    if (is_mouse_message(msg.message)) {
        mouse(msg);
        return true;
    }
    return false;
}

void Popup::key(const MSG& msg) {
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        switch (msg.wParam) {
        // Both directions wrap: with five items, Up from 0 or -1 goes to 4, and Down from 4 goes
        // to 0.
        case VK_UP: select(selected_ <= 0 ? count() - 1 : selected_ - 1); break;
        case VK_DOWN: select(selected_ + 1 >= count() ? 0 : selected_ + 1); break;
        case VK_RETURN: choose(selected_); break;
        case VK_ESCAPE: finished_ = true; break;
        // Turns the key into a character message, which comes back through filter to the mnemonic
        // search below.
        default: window::translate_message(msg); break;
        }
        break;
    case WM_CHAR:
    case WM_SYSCHAR: {
        unsigned char wanted = text::to_upper(static_cast<unsigned char>(msg.wParam));
        for (int i = 0; i < count(); ++i)
            if (dialog::mnemonic_of(items_[static_cast<size_t>(i)].text) == wanted) {
                // The first match ends the search. If it is disabled, it is highlighted but choose
                // refuses it, and the menu stays open.
                select(i);
                choose(i);
                break;
            }
        break;
    }
    default: break;
    }
}

void Popup::mouse(const MSG& msg) {
    int at = item_at(msg.pt);
    switch (msg.message) {
    case WM_MOUSEMOVE:
        if (at >= 0)
            select(at);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        if (at < 0)
            finished_ = true; // a press outside dismisses the menu
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // A release outside does nothing, so letting go of the button over the system-menu box
        // leaves the menu open.
        if (at >= 0)
            choose(at);
        break;
    default: break;
    }
}

void Popup::select(int index) {
    if (index == selected_ || index >= count())
        return;
    selected_ = index;
    // No erase is needed, since paint fills the whole client area first.
    InvalidateRect(window_, nullptr, FALSE);
}

void Popup::choose(int index) {
    if (index < 0 || index >= count() || !items_[static_cast<size_t>(index)].enabled())
        return;
    chosen_ = items_[static_cast<size_t>(index)].id;
    finished_ = true;
}

int Popup::item_at(POINT pt) const {
    window::Window* w = tree().find(window_);
    if (!w || !w->client_rect.contains({pt.x, pt.y}) || item_height_ <= 0)
        return -1;
    // The point is on the screen, while paint counts rows from 0. With rows 18 high, a point 40
    // below the top gives 40 / 18 = 2.
    int at = (pt.y - w->client_rect.top) / item_height_;
    return at < count() ? at : -1;
}

void Popup::paint(HDC dc) {
    auto fill = [dc](const Rect& r, int colour) {
        OwnedObject brush(CreateSolidBrush(window::sys_color(colour)));
        RECT rc = window::to_rect(r);
        FillRect(dc, &rc, static_cast<HBRUSH>(brush.get()));
    };
    fill({0, 0, width_, item_height_ * count()}, COLOR_MENU);
    Selected font(dc, menu_font());
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < count(); ++i) {
        const MenuItem& item = items_[static_cast<size_t>(i)];
        Rect row{0, i * item_height_, width_, (i + 1) * item_height_};
        bool lit = i == selected_;
        if (lit)
            fill(row, COLOR_HIGHLIGHT);
        int colour = !item.enabled() ? COLOR_GRAYTEXT : lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
        SetTextColor(dc, window::sys_color(colour));
        RECT text = window::to_rect({row.left + margin_, row.top, row.right - margin_, row.bottom});
        std::string label = label_of(item), keys = key_of(item);
        DrawText(dc, label.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (!keys.empty())
            DrawText(dc, keys.c_str(), -1, &text,
                     DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

} // namespace

void track_system_menu(HWND hwnd, bool by_keyboard) {
    std::optional<UINT> chosen;
    {
        // The inner block ends the popup and its capture before the command is posted, so the
        // command's handler finds the menu gone.
        Popup popup(hwnd, by_keyboard);
        chosen = popup.run();
    }
    if (chosen)
        window::post_message(hwnd, WM_SYSCOMMAND, *chosen, 0);
}

} // namespace win16::menu
