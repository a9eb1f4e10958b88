// The help window: a top-level window of the layer that shows one topic of
// one help file at a time, with a row of BUTTON controls (Contents, Back,
// Close) above the text and a scroll bar of its own beside it when the text
// is longer than the window. A click on a button leaves the keyboard focus
// with the window, so that its keys keep working.
//
// Keys: Up and Down scroll a line, Page Up and Page Down a page, Home and
// End go to either end; Tab and Shift+Tab pick a link, Enter opens it;
// Escape closes; a button's mnemonic, with or without Alt, presses it.
// Mouse: a click on a link opens its topic; the buttons and the scroll bar
// act as Windows 3.1 ones do.
#pragma once

#include "help/help_file.h"
#include "help/help_layout.h"
#include "help/help_window_buttons.h"
#include "help/help_window_draw.h"
#include "help/help_window_fonts.h"
#include "help/help_window_scroll.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace win16::help {

class HelpWindow {
  public:
    // hwnd is a window of the help window class, not shown yet.
    HelpWindow(HWND hwnd, std::string file_name);

    HWND handle() const { return hwnd_; }
    const std::string& file_name() const { return file_name_; }

    // Takes the file as it now reads and shows its topic `context`; false,
    // changing nothing, when the file has no such topic.
    bool show(HelpFile file, uint32_t context);

    LRESULT on_message(UINT message, WPARAM wParam, LPARAM lParam);

    // What is on show, for tests.
    uint32_t topic_context() const { return context_; }
    const TopicLayout& layout() const { return layout_; }
    const ScrollModel& scroll() const { return scroll_; }
    // The BUTTON control of a command; 0 before the first topic is shown.
    HWND button_window(HelpCommand command) const;
    Rect text_area() const { return view_; }              // client coordinates
    Rect scroll_bar_area() const { return scroll_area_; } // empty without a scroll bar
    int focused_link() const { return focus_link_; }
    // Where a point of the content shows in the client area, as now scrolled.
    Point client_point(Point content) const;

  private:
    struct Press {
        enum class Kind { none, link, scroll } kind = Kind::none;
        int link = -1;
        ScrollPart part = ScrollPart::none;
        int grab = 0;        // thumb: the cursor's height above its top
        bool inside = false; // the cursor is over what was pressed
    };

    void make_buttons();
    void go_to(uint32_t context, bool remember);
    void lay_out();
    void update_buttons();
    void invalidate(const Rect& r);
    ScrollBarParts scroll_parts() const;
    Rect scroll_outline() const;

    void paint();
    void paint_bar(HDC dc, const Rect& clip);
    void paint_text(HDC dc, const Rect& clip);

    // Close destroys the window, and this may not be used after: whoever
    // runs a command returns at once.
    void run(HelpCommand command);
    void on_command(WORD id);
    void on_key(WPARAM vk);
    void on_mnemonic(char c);
    void on_button_down(Point p);
    void on_mouse_move(Point p);
    void on_button_up(Point p);
    void cancel_press();

    void scroll_to(int pos);
    void scroll_part(ScrollPart part);
    void move_link_focus(bool forward);
    void reveal(const Rect& content);
    bool under_press(Point p) const;
    Point content_point(Point client) const;

    HWND hwnd_;
    std::string file_name_;
    HelpFile file_;
    uint32_t context_ = 0;
    bool showing_ = false;          // a topic has been shown
    std::vector<uint32_t> history_; // for Back, latest last

    HelpFonts fonts_;
    LayoutMetrics metrics_;
    ButtonBar bar_;
    std::vector<HWND> button_windows_; // in the order of bar_.buttons()
    gdi::SolidBrush bar_brush_;        // behind the buttons, for their corners too
    TopicLayout layout_;
    ScrollModel scroll_;
    Rect client_;
    Rect view_;        // where the text shows
    Rect scroll_area_; // the scroll bar, or empty
    int focus_link_ = -1;
    Press press_;
};

} // namespace win16::help
