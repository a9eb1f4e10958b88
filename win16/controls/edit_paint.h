// Drawing a single-line edit: the field, the text as it shows, the
// selection and the caret.
#pragma once

#include "controls/edit_view.h"

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace win16::controls {

// A password field's characters each stand alone in a cell this wide, drawn
// at offset from the cell's left edge.
struct PasswordCell {
    int width = 0; // 0: the text runs as the font sets it
    int offset = 0;
};

struct EditPicture {
    std::string_view shown; // the text, or a password field's stars
    PasswordCell cell;
    size_t highlight_start = 0;
    size_t highlight_end = 0; // nothing highlighted when equal to the start
    std::optional<size_t> caret;
    bool enabled = true;
};

// dc has the field's font selected and the text and background colours of
// WM_CTLCOLOR set; background fills the client area (width by height).
void paint_edit(HDC dc, const EditView& view, const EditPicture& picture, HBRUSH background,
                int width, int height);

} // namespace win16::controls
