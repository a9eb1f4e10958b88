/*
 * Paints a mock desktop onto a Surface out of solid rectangle fills. draw_sample_desktop lays down
 * the background, has program_group build one framed window with its caption, buttons and icons,
 * then puts three more icons along the bottom. Later fills cover earlier ones, so the order of the
 * calls is the stacking order. Rectangles are half-open: right and bottom lie one past the last
 * pixel.
 */
#include "host/desktop_picture.h"

#include "gdi/surface.h"

#include <algorithm>

namespace win16 {
namespace {

constexpr uint32_t black = 0x000000;
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t grey = 0xC0C0C0;
constexpr uint32_t dark_grey = 0x808080;
constexpr uint32_t navy = 0x000080;
constexpr uint32_t icon_colours[] = {0xFFFF00, 0xFF0000, 0x00C000, 0x0000FF, 0xFF00FF};

constexpr int caption_height = 18;
constexpr int icon_size = 32;
constexpr int icon_pitch = 72; // one icon and its label's room

// The one-pixel edges lie inside r, so the area they enclose is r shrunk by one on every side, as
// program_group does after its calls.
void outline(Surface& s, Rect r, uint32_t colour) {
    s.fill({r.left, r.top, r.right, r.top + 1}, colour);
    s.fill({r.left, r.bottom - 1, r.right, r.bottom}, colour);
    s.fill({r.left, r.top, r.left + 1, r.bottom}, colour);
    s.fill({r.right - 1, r.top, r.right, r.bottom}, colour);
}

// A caption button: grey, with a dark shadow, holding an arrow of stacked rows.
void caption_button(Surface& s, Rect r, bool points_up) {
    s.fill(r, grey);
    s.fill({r.left + 1, r.bottom - 2, r.right, r.bottom}, dark_grey);
    s.fill({r.right - 2, r.top + 1, r.right, r.bottom}, dark_grey);
    // In an 18-pixel button centre is left + 8. Row i is 2 * i + 1 pixels wide, so the rows grow
    // 1, 3, 5, 7 from the tip, which is at top + 6 pointing up and at top + 9 pointing down.
    int centre = r.left + r.width() / 2 - 1;
    for (int i = 0; i < 4; ++i) {
        int y = points_up ? r.top + 6 + i : r.top + 9 - i;
        s.fill({centre - i, y, centre + i + 1, y + 1}, black);
    }
}

// An icon: a small window in one colour, and a label bar below it.
void icon(Surface& s, Point at, uint32_t colour, uint32_t label) {
    Rect r{at.x, at.y, at.x + icon_size, at.y + icon_size};
    s.fill(r, colour);
    s.fill({r.left, r.top, r.right, r.top + 7}, navy);
    outline(s, r, black);
    s.fill({r.left - 6, r.bottom + 6, r.right + 6, r.bottom + 9}, label);
}

void program_group(Surface& s, Rect r) {
    outline(s, r, black);
    Rect frame{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    s.fill(frame, grey);
    Rect inside{frame.left + 3, frame.top + 3, frame.right - 3, frame.bottom - 3};
    outline(s, inside, black);
    inside = {inside.left + 1, inside.top + 1, inside.right - 1, inside.bottom - 1};

    Rect caption{inside.left, inside.top, inside.right, inside.top + caption_height};
    s.fill(caption, navy);
    s.fill({caption.left, caption.bottom, caption.right, caption.bottom + 1}, black);

    Rect menu{caption.left, caption.top, caption.left + caption_height, caption.bottom};
    s.fill(menu, grey);
    s.fill({menu.right, menu.top, menu.right + 1, menu.bottom}, black);
    s.fill({menu.left + 4, menu.top + 8, menu.right - 3, menu.top + 11}, white);
    s.fill({menu.left + 5, menu.top + 11, menu.right - 3, menu.top + 12}, dark_grey);

    Rect maximise{caption.right - caption_height, caption.top, caption.right, caption.bottom};
    caption_button(s, maximise, true);
    // Shifting by one pixel more than the button's width leaves a free column at maximise.left - 1
    // for the black divider drawn next.
    caption_button(s, maximise.offset(-caption_height - 1, 0), false);
    s.fill({maximise.left - 1, caption.top, maximise.left, caption.bottom}, black);

    Rect client{inside.left, caption.bottom + 1, inside.right, inside.bottom};
    s.fill(client, white);
    // On a 640-pixel-wide surface the client is 310 wide, and (310 - 20) / 72 gives 4 icons. The
    // lower bound covers a client too narrow for one; the upper keeps i inside icon_colours.
    int count = std::clamp((client.width() - 20) / icon_pitch, 0, 4);
    for (int i = 0; i < count; ++i)
        icon(s, {client.left + 20 + i * icon_pitch, client.top + 12}, icon_colours[i], dark_grey);
}

} // namespace

void draw_sample_desktop(Surface& s) {
    const int w = s.width();
    const int h = s.height();
    s.fill(s.bounds(), desktop_colour);
    program_group(s, {w / 10, h / 10, w * 6 / 10, h * 6 / 10});
    // Minimised groups along the bottom, as the desktop keeps them.
    for (int i = 0; i < 3; ++i)
        icon(s, {24 + i * icon_pitch, h - icon_size - 28}, icon_colours[4 - i], white);
}

} // namespace win16
