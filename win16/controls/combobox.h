// The COMBOBOX control class, drop-down lists (CBS_DROPDOWNLIST): a field
// that shows the selected item, with a button that drops the list below
// it. The window is as high as the field; the height it was made with (or
// last sized to) is that of the field and the dropped list together, as in
// a dialog template.
//
// Notifications go to the parent as Win16 WM_COMMAND (wParam the id,
// lParam MAKELPARAM(combo box, code)). CBN_SELCHANGE comes only for changes
// that the user makes; when the list closes on a choice it is followed by
// CBN_SELENDOK (CBN_SELENDCANCEL when the list was cancelled) and then
// CBN_CLOSEUP. CBN_DROPDOWN comes before the list shows.
#pragma once

#include "controls/combo_items.h"
#include "controls/combo_list.h"
#include "gdi/geometry.h"

#include <windows.h>

#include <memory>

namespace win16::controls {

// RegisterClass of "COMBOBOX" for every module (hInstance 0,
// CS_GLOBALCLASS), and of the class of its dropped list.
void register_combobox_class();

class ComboBox final : public ComboListOwner {
  public:
    ComboBox(HWND hwnd, DWORD style);

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void list_done(Outcome outcome, int index) override;
    void list_released() override;

  private:
    enum class Close { Chosen, Cancelled, Quiet };

    LRESULT create(const CREATESTRUCT& cs);
    LRESULT list_message(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT dialog_code(LPARAM lParam) const;
    LRESULT get_text(WPARAM size, LPARAM buffer) const;

    void key_down(WPARAM vk);
    bool sys_key_down(WPARAM vk, LPARAM lParam);
    void char_typed(unsigned char c);
    void move_by_key(ComboItems::Move move);

    void open_list(bool by_mouse);
    void close_list(Close how, int index = -1);
    void toggle_list();
    // The user chose index with the list closed.
    void select_by_user(int index);
    // The program changed the items or the selection.
    void contents_changed();

    int cell_height() const; // of the font
    int item_height() const; // of a row of the list
    int rows() const;
    Rect list_rect() const; // on the screen
    void fit_height();
    void redraw();
    void paint();
    // False when the combo box went away meanwhile.
    bool notify(WORD code);

    HWND hwnd_;
    ComboItems items_;
    std::shared_ptr<ComboList> list_;
    HFONT font_ = 0;
    int dropped_height_ = 0; // field and list, as the window was last sized
    bool button_pushed_ = false;
    bool destroyed_ = false;
};

} // namespace win16::controls
