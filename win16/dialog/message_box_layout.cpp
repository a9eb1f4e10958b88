/*
 * Picks a message box's buttons from its type and works out the rectangles of its parts. Heights
 * stack downwards: margin, the taller of icon and text, margin, button row, margin. The width must
 * be settled before the row can be centred in it.
 */
#include "dialog/message_box_layout.h"

#include "dialog/units.h"
#include "window/metrics.h"

namespace win16::dialog {
namespace {

// In dialog units, as Windows 3.1 sizes a message box's buttons.
constexpr int button_width_du = 40;
constexpr int button_height_du = 14;
constexpr int button_gap_du = 8;

} // namespace

// The order matters: the default button is chosen by its index here, so MB_DEFBUTTON2 with
// MB_YESNO means No.
std::vector<MessageBoxButton> message_box_buttons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

int max_text_width(int screen_width) {
    return screen_width * 2 / 3;
}

MessageBoxLayout lay_out_message_box(const MessageBoxMeasures& m) {
    MessageBoxLayout out;
    const int margin = m.base_units.width * 3 / 2;
    const int icon_size = window::metric(SM_CXICON);
    const int icon_height = m.icon ? window::metric(SM_CYICON) : 0;

    // Dialog units are quarters of the base width and eighths of its height: base units of 8 by 16
    // make a button 80 by 28 pixels, with gaps of 16.
    int bw = mul_div(button_width_du, m.base_units.width, 4);
    int bh = mul_div(button_height_du, m.base_units.height, 8);
    int gap = mul_div(button_gap_du, m.base_units.width, 4);
    int n = static_cast<int>(m.buttons);
    int row = n * bw + std::max(0, n - 1) * gap;

    int text_left = margin + (m.icon ? icon_size + margin : 0);
    // The inner max keeps the upper bound from going below 0, which std::clamp does not allow. The
    // height leaves room for three margins and the button row.
    Size text{std::clamp(m.text.width, 0, std::max(0, m.room.width - text_left - margin)),
              std::clamp(m.text.height, 0, std::max(0, m.room.height - 3 * margin - bh))};
    int content = std::max(icon_height, text.height);
    if (m.icon)
        out.icon = {margin, margin, margin + icon_size, margin + icon_height};
    // An icon 32 high beside text 16 high puts the text 8 pixels below the margin.
    int text_top = margin + (content - text.height) / 2;
    out.text = {text_left, text_top, text_left + text.width, text_top + text.height};

    int title = m.caption_width + window::metric(SM_CXSIZE) + 2 * m.base_units.width;
    int width =
        std::max({out.text.right + margin, row + 2 * margin, std::min(title, m.room.width)});
    int buttons_top = margin + content + margin;
    out.client = {width, buttons_top + bh + margin};
    int x = (width - row) / 2;
    for (int i = 0; i < n; ++i, x += bw + gap)
        out.buttons.push_back({x, buttons_top, x + bw, buttons_top + bh});
    return out;
}

} // namespace win16::dialog
