// The list that a drop-down combo box shows below its field: a topmost
// popup owned by the combo box's top-level window, so that it may reach
// beyond the dialog. While it is open it holds the mouse capture; the
// keyboard stays with the combo box, which moves the highlight through it.
// A vertical scroll bar control of its own appears when the items do not
// all fit, if the combo box has WS_VSCROLL.
#pragma once

#include "controls/combo_items.h"
#include "gdi/geometry.h"

#include <windows.h>

#include <memory>

namespace win16::controls {

// What the list tells the combo box.
class ComboListOwner {
  public:
    // The user ended the list: Chosen with the item's index (a click on the
    // combo box itself chooses what is highlighted, -1 when nothing is), or
    // Cancelled (index -1).
    enum class Outcome { Chosen, Cancelled };
    virtual void list_done(Outcome outcome, int index) = 0;
    // The mouse button that was down when the list opened came up.
    virtual void list_released() = 0;

  protected:
    ~ComboListOwner() = default;
};

class ComboList : public std::enable_shared_from_this<ComboList> {
  public:
    ComboList(HWND combo, const ComboItems& items, ComboListOwner& owner)
        : combo_(combo), items_(items), owner_(owner) {}

    // The hidden popup and, with scroll_bar, its bar; false when they cannot be made.
    bool create(bool scroll_bar);
    void destroy();

    bool is_open() const { return open_; }
    // Shows the list at where (screen) in rows of item_height in font, the
    // combo box's selection highlighted. button_down: the mouse button that
    // opened it is still down, so a drag onto an item and a release choose it.
    void open(const Rect& where, HFONT font, int item_height, bool button_down);
    // Hides it and gives up the mouse.
    void close();

    int highlight() const { return highlight_; }
    // Highlights index and scrolls it into view.
    void set_highlight(int index);
    // The items changed under the open list.
    void items_changed();

    LRESULT handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    int rows() const;
    bool bar_shown() const;
    Rect items_area() const; // client coordinates, left of the bar
    int item_at(Point p) const;
    void scroll_to(int top);
    void update_bar();
    void paint();

    void button_down(Point p, WPARAM flags);
    void mouse_moved(Point p);
    void button_up(Point p);
    void scrolled(WPARAM code, int pos);

    HWND combo_;
    const ComboItems& items_;
    ComboListOwner& owner_;
    HWND hwnd_ = 0;
    HWND bar_ = 0;
    bool open_ = false;
    bool button_down_ = false;
    HFONT font_ = 0;
    int item_height_ = 1;
    int top_ = 0;
    int highlight_ = -1;
};

// RegisterClass of the list's own class, with the combo box's.
void register_combo_list_class();

} // namespace win16::controls
