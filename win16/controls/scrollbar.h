// The SCROLLBAR control class, vertical bars (SBS_VERT): arrows, page areas
// and the thumb send WM_VSCROLL to the parent, as Windows 3.1 does:
// wParam the SB_ code, LOWORD(lParam) the thumb position (for
// SB_THUMBTRACK and SB_THUMBPOSITION, else 0), HIWORD(lParam) the bar.
// A held arrow or page area repeats, first after 400 ms, then every 50 ms;
// the release sends SB_ENDSCROLL. Without a range (0, 0, as made) there is
// no thumb and only the arrows act.
#pragma once

#include "controls/scrollbar_layout.h"
#include "gdi/geometry.h"

#include <windows.h>

namespace win16::controls {

// RegisterClass of "SCROLLBAR" for every module (hInstance 0, CS_GLOBALCLASS).
void register_scrollbar_class();

class ScrollBar {
  public:
    static constexpr UINT repeat_timer = 1;
    static constexpr UINT first_repeat_ms = 400;
    static constexpr UINT repeat_ms = 50;

    explicit ScrollBar(HWND hwnd) : hwnd_(hwnd) {}

    const ScrollRange& range() const { return range_; }
    // SetScrollRange and SetScrollPos: the position stays within the range.
    void set_range(int min, int max, bool redraw);
    // The position before.
    int set_pos(int pos, bool redraw);

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    ScrollLayout layout() const;
    void redraw();
    void paint();
    // False when the bar went away meanwhile.
    bool notify(WPARAM code, int pos = 0);

    void button_down(Point p);
    void mouse_moved(Point p);
    void button_up();
    void repeat();
    void key_down(WPARAM vk);
    // Released: a dragged thumb reports where it was let go.
    enum class End { Released, Cancelled };
    void end_tracking(End how);

    HWND hwnd_;
    ScrollRange range_;
    ScrollPart pressed_ = ScrollPart::None; // the part the held button went down on
    bool over_ = false;                     // the cursor is on that part
    Point cursor_;                          // the last place the held mouse was
    int drag_offset_ = 0;                   // from the thumb's top to the cursor
    int drag_top_ = 0;                      // where the dragged thumb's top is
    int drag_pos_ = 0;                      // the position it stands for
    bool repeating_ = false;                // the first repeat has come
    bool key_held_ = false;
    bool destroyed_ = false; // WM_NCDESTROY came while a call was running
};

// The control behind a SCROLLBAR window; null for any other window.
ScrollBar* scroll_bar_of(HWND hwnd);

} // namespace win16::controls
