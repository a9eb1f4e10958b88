/*
 * Converts dialog units to pixels and makes the font that a template asks for. A font's average
 * width and height are the base units, and each conversion multiplies by them and divides by 4
 * across or 8 down through mul_div, so that all round alike. MapDialogRect uses the base units
 * stored in the dialog, GetDialogBaseUnits those of the system font.
 */
#include "dialog/units.h"

#include "core/trace.h"
#include "dialog/dialog.h"
#include "gdi/fonts.h"
#include "window/rects.h"

#include <cstdlib>

namespace win16::dialog {
namespace {

// What Windows 3.1 shows on a VGA screen, for a machine without fonts.
constexpr Size vga_system_units{8, 16};

} // namespace

int mul_div(int a, int b, int c) {
    if (c == 0)
        return 0;
    // Multiplied in 64 bits, since the product of two ints may not fit an int.
    long long product = static_cast<long long>(a) * b;
    long long half = std::llabs(static_cast<long long>(c)) / 2;
    bool negative = (product < 0) != (c < 0);
    // Half the divisor is added to the magnitude and the sign put back afterwards, so 5 / 2 gives
    // (5 + 1) / 2 = 3 and -5 / 2 gives -3.
    long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

Size base_units_of(HFONT font) {
    gdi::FontMetrics m = gdi::font_metrics(font);
    if (m.average_width <= 0 || m.height <= 0)
        return vga_system_units;
    return {m.average_width, m.height};
}

Size system_base_units() {
    return base_units_of(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
}

HFONT create_template_font(const resources::DialogTemplate& tpl) {
    if (!(tpl.style & DS_SETFONT) || tpl.face_name.empty())
        return 0;
    // A negative height asks for the character height without internal leading: 8 points give
    // 10.67, rounded to 11 and passed as -11.
    int height = -mul_div(tpl.point_size, 96, 72);
    return CreateFont(static_cast<INT>(height), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      VARIABLE_PITCH | FF_SWISS, tpl.face_name.c_str());
}

Rect to_pixels(Size base, int x, int y, int cx, int cy) {
    int left = mul_div(x, base.width, 4);
    int top = mul_div(y, base.height, 8);
    // The size is rounded apart from the position, so equal sizes stay equal wherever they stand.
    // With a base width of 6, x = 1 and cx = 1 give 2 and 2 + 2 = 4, while MapDialogRect turns a
    // right edge of 2 into 3.
    return {left, top, left + mul_div(cx, base.width, 4), top + mul_div(cy, base.height, 8)};
}

} // namespace win16::dialog

using namespace win16;
using namespace win16::dialog;

void WINAPI MapDialogRect(HWND hwndDlg, RECT* lprc) {
    trace::Call call("MapDialogRect", hwndDlg,
                     trace::Deferred{[lprc] { return window::rect_text(lprc); }});
    Dialog* d = find_dialog(hwndDlg);
    if (!d || !lprc)
        return;
    Size base = d->base_units;
    lprc->left = static_cast<INT>(mul_div(lprc->left, base.width, 4));
    lprc->right = static_cast<INT>(mul_div(lprc->right, base.width, 4));
    lprc->top = static_cast<INT>(mul_div(lprc->top, base.height, 8));
    lprc->bottom = static_cast<INT>(mul_div(lprc->bottom, base.height, 8));
}

DWORD WINAPI GetDialogBaseUnits(void) {
    trace::Call call("GetDialogBaseUnits");
    Size base = system_base_units();
    // Width in the low word, height in the high word.
    return call.result(static_cast<DWORD>(MAKELONG(base.width, base.height)));
}
