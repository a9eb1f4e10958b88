// The items of a combo box and which of them is selected: plain data, no
// window. Indexes are those the messages use, so they fit a 16-bit INT.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::controls {

class ComboItems {
  public:
    // A 16-bit index cannot reach further.
    static constexpr int max_items = 32767;

    explicit ComboItems(bool sorted) : sorted_(sorted) {}

    int count() const { return static_cast<int>(items_.size()); }
    bool full() const { return count() >= max_items; }
    bool valid(int index) const { return index >= 0 && index < count(); }

    // Appends, or inserts in order without regard to case when sorted; the
    // new index. Nothing when full.
    std::optional<int> add(std::string text);
    // At index (-1: the end), sorted or not. Nothing for a bad index or when full.
    std::optional<int> insert(int index, std::string text);
    bool remove(int index);
    void clear();

    // Null for a bad index.
    const std::string* text(int index) const;
    std::optional<DWORD> data(int index) const;
    bool set_data(int index, DWORD data);

    // -1 without a selection.
    int selection() const { return selection_; }
    // -1 clears. An index out of range clears too and gives false.
    bool select(int index);

    // The first item from start + 1 on, wrapping round to start itself, whose
    // text begins with prefix without regard to case. A start outside the
    // items searches from the first.
    std::optional<int> find_prefix(int start, std::string_view prefix) const;

    // Where a move of the selection lands, from `from`; page is the number
    // of rows shown, and a page move goes that less one. From no selection
    // (-1) every move but End lands on the first item. Nothing when there
    // are no items.
    enum class Move { Up, Down, PageUp, PageDown, Home, End };
    std::optional<int> moved(int from, Move move, int page) const;

  private:
    struct Item {
        std::string text;
        DWORD data = 0;
    };

    int sorted_position(std::string_view text) const;

    bool sorted_;
    std::vector<Item> items_;
    int selection_ = -1;
};

} // namespace win16::controls
