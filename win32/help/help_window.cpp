/*
 * Shows help files in windows kept in a map, one entry for each file name. show_help finds or
 * makes the window and fills it through show_topic; a choice in either list comes back as
 * WM_COMMAND, is turned into a context number by on_selection and goes through show_topic again.
 * The window procedure reaches its HelpWindow by a pointer in the window's user data. WM_DESTROY
 * erases the map entry, which frees that state.
 */
#include "win32/help/help_window.h"

#include <algorithm>
#include <map>
#include <memory>

namespace win32::help {
namespace {

using win16::help::HelpFile;
using win16::help::HelpParagraph;
using win16::help::HelpTopic;

constexpr int list_width = 170;
constexpr int link_list_height = 90;
constexpr int margin = 6;

// Owned by the map through a unique_ptr, so its address stays the same while entries come and go;
// the raw pointer in the window's user data depends on that.
struct HelpWindow {
    HelpFile file;
    HWND hwnd = nullptr;
    HWND topics = nullptr;
    HWND text = nullptr;
    HWND links = nullptr;
    std::vector<uint32_t> link_targets; // of the topic shown, in list order
};

// The open windows, by the file name that WinHelp was given (any case).
std::map<std::string, std::unique_ptr<HelpWindow>>& windows() {
    static std::map<std::string, std::unique_ptr<HelpWindow>> open;
    return open;
}

// Only the letters a to z are folded, so "guide.hlp" and "GUIDE.HLP" share one window, while
// accented letters must match exactly.
std::string key_of(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return name;
}

// Null until make_window has stored the pointer, so messages sent during CreateWindowExA find no
// HelpWindow.
HelpWindow* window_of(HWND hwnd) {
    return reinterpret_cast<HelpWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

// The topic as an edit control shows it: headings and paragraphs apart by
// blank lines, bullets and links one a line.
std::string topic_text(const HelpTopic& topic) {
    std::string text;
    HelpParagraph::Kind previous = HelpParagraph::Kind::heading;
    for (const HelpParagraph& paragraph : topic.paragraphs) {
        bool listed = paragraph.kind == HelpParagraph::Kind::bullet ||
                      paragraph.kind == HelpParagraph::Kind::link;
        // Each paragraph ends its own line, so this extra line end makes the blank one. Bullet,
        // bullet, link gives no gap between the bullets but one before the link, as the kind
        // changes.
        if (!text.empty() && !(listed && previous == paragraph.kind))
            text += "\r\n";
        switch (paragraph.kind) {
        case HelpParagraph::Kind::bullet: text += "\x95  "; break;
        case HelpParagraph::Kind::link: text += "\xBB  "; break;
        default: break;
        }
        text += paragraph.text + "\r\n";
        previous = paragraph.kind;
    }
    return text;
}

void show_topic(HelpWindow& window, const HelpTopic& topic) {
    SetWindowTextA(window.text, topic_text(topic).c_str());
    // The list box is filled in the order of file.topics and is not sorted, so the same index
    // serves both. LB_SETCURSEL sends no LBN_SELCHANGE, so this does not lead back into
    // on_selection.
    for (size_t i = 0; i < window.file.topics.size(); ++i)
        if (window.file.topics[i].context == topic.context)
            SendMessageA(window.topics, LB_SETCURSEL, i, 0);
    // The link list and link_targets are emptied and filled together; on_selection uses a row's
    // index to find its target.
    SendMessageA(window.links, LB_RESETCONTENT, 0, 0);
    window.link_targets.clear();
    for (const HelpParagraph& paragraph : topic.paragraphs) {
        if (paragraph.kind != HelpParagraph::Kind::link)
            continue;
        SendMessageA(window.links, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(paragraph.text.c_str()));
        window.link_targets.push_back(paragraph.target);
    }
}

void lay_out(const HelpWindow& window) {
    RECT client;
    GetClientRect(window.hwnd, &client);
    // Sizes are held at 0 or more for a very small window. A client area of 600 x 400 gives a
    // right column at 182, 412 wide, a text 292 high and links from 304 to 394, which leaves the
    // margin of 6 below.
    int height = std::max<int>(client.bottom - 2 * margin, 0);
    int right_x = margin + list_width + margin;
    int right_width = std::max<int>(client.right - right_x - margin, 0);
    int text_height = std::max(height - link_list_height - margin, 0);
    MoveWindow(window.topics, margin, margin, list_width, height, TRUE);
    MoveWindow(window.text, right_x, margin, right_width, text_height, TRUE);
    MoveWindow(window.links, right_x, margin + text_height + margin, right_width, link_list_height,
               TRUE);
}

void on_selection(HelpWindow& window, int list_id) {
    HWND list = list_id == topic_list_id ? window.topics : window.links;
    LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    size_t count =
        list_id == topic_list_id ? window.file.topics.size() : window.link_targets.size();
    // LB_GETCURSEL gives a negative value when nothing is selected.
    if (index < 0 || static_cast<size_t>(index) >= count)
        return;
    // Copied out as a value, because show_topic clears link_targets. A link to a context that the
    // file lacks leaves the current topic in place.
    uint32_t context =
        list_id == topic_list_id ? window.file.topics[index].context : window.link_targets[index];
    if (const HelpTopic* topic = win16::help::find_topic(window.file, context))
        show_topic(window, *topic);
}

LRESULT CALLBACK help_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HelpWindow* window = window_of(hwnd);
    switch (message) {
    case WM_SIZE:
        if (window)
            lay_out(*window);
        return 0;
    case WM_COMMAND:
        if (window && HIWORD(wParam) == LBN_SELCHANGE)
            on_selection(*window, LOWORD(wParam));
        return 0;
    case WM_DESTROY:
        // The window's entry goes with it, whoever closed it.
        for (auto it = windows().begin(); it != windows().end(); ++it)
            if (it->second.get() == window) {
                // Erasing frees the HelpWindow and makes the iterator invalid, so the loop must
                // stop here.
                windows().erase(it);
                break;
            }
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The class is registered once for the process; a failed attempt leaves the flag false, so the
// next request tries again.
bool register_class() {
    static bool registered = false;
    if (registered)
        return true;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = help_window_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = help_window_class;
    registered = RegisterClassA(&wc) != 0;
    return registered;
}

// The child starts with no size and gets its place from lay_out. For a child window the menu
// argument carries the control's id, which WM_COMMAND later brings back in the low word of wParam.
HWND make_child(HWND parent, const char* class_name, DWORD style, int id) {
    HWND child = CreateWindowExA(WS_EX_CLIENTEDGE, class_name, "", WS_CHILD | WS_VISIBLE | style, 0,
                                 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleA(nullptr), nullptr);
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    return child;
}

std::unique_ptr<HelpWindow> make_window(HelpFile file) {
    if (!register_class())
        return nullptr;
    auto window = std::make_unique<HelpWindow>();
    window->file = std::move(file);
    window->hwnd = CreateWindowExA(0, help_window_class, window->file.title.c_str(),
                                   WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 620, 440,
                                   nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window->hwnd)
        return nullptr;
    // Moving the unique_ptr into the map later does not move the object, so this pointer stays
    // good.
    SetWindowLongPtrA(window->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window.get()));
    window->topics = make_child(window->hwnd, "LISTBOX", WS_VSCROLL | LBS_NOTIFY, topic_list_id);
    window->text =
        make_child(window->hwnd, "EDIT", WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                   topic_text_id);
    window->links = make_child(window->hwnd, "LISTBOX", WS_VSCROLL | LBS_NOTIFY, link_list_id);
    for (const HelpTopic& topic : window->file.topics)
        SendMessageA(window->topics, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(topic.name.c_str()));
    lay_out(*window);
    return window;
}

} // namespace

// The context is checked before anything is made, so an unknown one opens no window. If the file's
// window is already open, it keeps the contents it has and the file passed in is dropped.
bool show_help(const std::string& file_name, HelpFile file, uint32_t context) {
    if (!win16::help::find_topic(file, context))
        return false;
    std::unique_ptr<HelpWindow>& window = windows()[key_of(file_name)];
    if (!window)
        window = make_window(std::move(file));
    if (!window) {
        // The lookup above made an empty entry. It must go, since close_help uses the window of
        // any entry it finds.
        windows().erase(key_of(file_name));
        return false;
    }
    // Looked up in the window's own file, as the argument may have been moved from by now.
    show_topic(*window, *win16::help::find_topic(window->file, context));
    ShowWindow(window->hwnd, IsIconic(window->hwnd) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window->hwnd);
    return true;
}

void close_help(const std::string& file_name) {
    auto it = windows().find(key_of(file_name));
    // DestroyWindow sends WM_DESTROY before it returns, so the iterator is no longer valid after
    // this call.
    if (it != windows().end())
        DestroyWindow(it->second->hwnd); // WM_DESTROY drops the entry
}

} // namespace win32::help
