/*
 * Keeps a combo box's strings, the DWORD attached to each and one selected index in step. Adding
 * picks a position and leaves the rest to insert; insert and remove shift the selected index as
 * items move around it. A bad index changes no item and is answered with null, nullopt or false.
 */
#include "controls/combo_items.h"

#include "text/ansi.h"

#include <algorithm>

namespace win16::controls {

// A binary search, so it relies on the items already standing in compare_no_case order.
int ComboItems::sorted_position(std::string_view text) const {
    // After the items that compare equal, so that equal texts keep their order.
    auto it = std::upper_bound(items_.begin(), items_.end(), text,
                               [](std::string_view t, const Item& item) {
                                   return text::compare_no_case(t, item.text) < 0;
                               });
    return static_cast<int>(it - items_.begin());
}

std::optional<int> ComboItems::add(std::string text) {
    if (full())
        return std::nullopt;
    // The position has to be found first, since the next line moves text away.
    int at = sorted_ ? sorted_position(text) : count();
    return insert(at, std::move(text));
}

std::optional<int> ComboItems::insert(int index, std::string text) {
    if (index == -1)
        index = count();
    if (full() || index < 0 || index > count())
        return std::nullopt;
    items_.insert(items_.begin() + index, Item{std::move(text), 0});
    // The selection stays on the item it was on.
    if (selection_ >= index)
        ++selection_;
    return index;
}

bool ComboItems::remove(int index) {
    if (!valid(index))
        return false;
    items_.erase(items_.begin() + index);
    // Removing the selected item leaves no selection. With item 4 selected, removing item 2 makes
    // it 3, the same item in its new place.
    if (selection_ == index)
        selection_ = -1;
    else if (selection_ > index)
        --selection_;
    return true;
}

void ComboItems::clear() {
    items_.clear();
    selection_ = -1;
}

// The pointer goes into the vector, so it is good only until items are added, removed or cleared.
const std::string* ComboItems::text(int index) const {
    return valid(index) ? &items_[static_cast<size_t>(index)].text : nullptr;
}

std::optional<DWORD> ComboItems::data(int index) const {
    if (!valid(index))
        return std::nullopt;
    return items_[static_cast<size_t>(index)].data;
}

bool ComboItems::set_data(int index, DWORD data) {
    if (!valid(index))
        return false;
    items_[static_cast<size_t>(index)].data = data;
    return true;
}

bool ComboItems::select(int index) {
    bool ok = valid(index);
    selection_ = ok ? index : -1;
    return ok;
}

std::optional<int> ComboItems::find_prefix(int start, std::string_view prefix) const {
    int n = count();
    // From -1 the first step lands on item 0. With 5 items and start 3 the order is 4, 0, 1, 2, 3;
    // with no items the loop never runs, so nothing is divided by zero.
    if (!valid(start))
        start = -1;
    for (int step = 1; step <= n; ++step) {
        int i = (start + step) % n;
        std::string_view item = items_[static_cast<size_t>(i)].text;
        if (item.size() >= prefix.size() &&
            text::compare_no_case(item.substr(0, prefix.size()), prefix) == 0)
            return i;
    }
    return std::nullopt;
}

std::optional<int> ComboItems::moved(int from, Move move, int page) const {
    int last = count() - 1;
    if (last < 0)
        return std::nullopt;
    // Without a selection every move but End lands on the first item.
    if (from < 0)
        return move == Move::End ? last : 0;
    // At least one row, so that a page of 0 or 1 still moves.
    int step = std::max(1, page - 1);
    switch (move) {
    case Move::Up: return std::max(0, from - 1);
    case Move::Down: return std::min(last, from + 1);
    case Move::PageUp: return std::max(0, from - step);
    case Move::PageDown: return std::min(last, from + step);
    case Move::Home: return 0;
    case Move::End: return last;
    }
    return std::nullopt;
}

} // namespace win16::controls
