// The COMBOBOX class's messages about its items: CB_* and WM_GETTEXT. They
// are the program's changes, so they notify nothing (but CBN_ERRSPACE).
#include "controls/combobox.h"
#include "text/text_limit.h"

#include <cstring>
#include <string>

namespace win16::controls {
namespace {

// Takes the low 16 bits as signed, so that a Win16 program's 0xFFFF arrives as -1 and not as item
// 65535.
int index_of(WPARAM wParam) {
    return static_cast<int16_t>(wParam);
}

} // namespace

LRESULT ComboBox::get_text(WPARAM size, LPARAM buffer) const {
    auto* out = reinterpret_cast<char*>(buffer);
    const std::string* text = items_.text(items_.selection());
    if (!out || size == 0)
        return 0;
    // One byte is kept for the terminator: "Hello" with a size of 5 gives "Hell" and returns 4.
    // With nothing selected the buffer gets an empty string and 0 is returned.
    size_t n = text ? std::min<size_t>(text->size(), size - 1u) : 0;
    if (n)
        std::memcpy(out, text->data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT ComboBox::list_message(UINT message, WPARAM wParam, LPARAM lParam) {
    auto* text = reinterpret_cast<LPCSTR>(lParam);
    int index = index_of(wParam);
    switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        if (!text)
            return CB_ERR;
        if (items_.full()) {
            notify(static_cast<WORD>(CBN_ERRSPACE));
            return CB_ERRSPACE;
        }
        std::string_view item = text::cut_text(text);
        // CB_ADDSTRING leaves the position to the items, which were made with the CBS_SORT
        // setting, so the program learns from the result where its string went.
        std::optional<int> at = message == CB_ADDSTRING ? items_.add(std::string(item))
                                                        : items_.insert(index, std::string(item));
        if (!at)
            return CB_ERR;
        contents_changed();
        return *at;
    }
    case CB_DELETESTRING:
        if (!items_.remove(index))
            return CB_ERR;
        contents_changed();
        return items_.count();
    case CB_RESETCONTENT:
        items_.clear();
        contents_changed();
        return CB_OKAY;
    case CB_GETCOUNT: return items_.count();
    case CB_GETCURSEL: return items_.selection();
    case CB_SETCURSEL: {
        // The field is redrawn even when the index is refused. For -1 the answer is CB_ERR either
        // way, since that is -1 as well.
        bool ok = items_.select(index);
        contents_changed();
        return ok ? index : CB_ERR;
    }
    case CB_FINDSTRING:
    case CB_SELECTSTRING: {
        std::optional<int> found = text ? items_.find_prefix(index, text) : std::nullopt;
        if (!found)
            return CB_ERR;
        if (message == CB_SELECTSTRING) {
            // Selected directly and not through select_by_user, which would send CBN_SELCHANGE.
            items_.select(*found);
            contents_changed();
        }
        return *found;
    }
    case CB_GETLBTEXT: {
        const std::string* item = items_.text(index);
        auto* out = reinterpret_cast<char*>(lParam);
        if (!item || !out)
            return CB_ERR;
        // The terminator is copied too and no size is passed, so the program's buffer must hold
        // one byte more than CB_GETLBTEXTLEN returns.
        std::memcpy(out, item->c_str(), item->size() + 1);
        return static_cast<LRESULT>(item->size());
    }
    case CB_GETLBTEXTLEN: {
        const std::string* item = items_.text(index);
        return item ? static_cast<LRESULT>(item->size()) : CB_ERR;
    }
    case CB_GETITEMDATA: {
        std::optional<DWORD> data = items_.data(index);
        return data ? static_cast<LRESULT>(*data) : CB_ERR;
    }
    case CB_SETITEMDATA:
        return items_.set_data(index, static_cast<DWORD>(lParam)) ? CB_OKAY : CB_ERR;
    // This message does notify: opening sends CBN_DROPDOWN, and the quiet close sends CBN_CLOSEUP
    // alone and keeps the selection. The answer is TRUE even if the list did not open.
    case CB_SHOWDROPDOWN:
        if (wParam)
            open_list(false);
        else
            close_list(Close::Quiet);
        return TRUE;
    case CB_GETDROPPEDSTATE: return list_->is_open() ? TRUE : FALSE;
    case CB_GETEDITSEL:
    case CB_LIMITTEXT:
    case CB_SETEDITSEL: return CB_ERR; // a drop-down list has no edit field
    default: return CB_ERR;            // the rest are not supported
    }
}

} // namespace win16::controls
