// Rectangles, raster operations and single pixels.
#include "core/trace.h"
#include "gdi/api_support.h"
#include "gdi/colour.h"
#include "gdi/device_context.h"
#include "gdi/objects.h"

#include <windows.h>

#include <algorithm>
#include <optional>

using namespace win16;
using namespace win16::gdi;

namespace {

// XOR with this flips the 24 colour bits and leaves the top byte alone; as a fill it is white.
constexpr uint32_t all_colour_bits = 0x00FFFFFF;

// The colour a brush paints with; nothing for a null brush or a bad handle.
std::optional<uint32_t> brush_pixel(HBRUSH brush) {
    // Callers that must tell a null brush from a bad handle look the handle up themselves first,
    // as both give nothing here.
    const Brush* b = objects().find_as<Brush>(brush);
    if (!b || b->style == BS_NULL)
        return std::nullopt;
    return to_pixel(b->colour);
}

// The top and bottom rows take the corners and the sides run between them: for 0,0 to 10,5 the
// sides cover rows 1 to 3. The right and bottom edges of r lie outside the frame.
void frame(Painter& painter, const Rect& r, uint32_t colour) {
    painter.fill_rect({r.left, r.top, r.right, r.top + 1}, colour);
    painter.fill_rect({r.left, r.bottom - 1, r.right, r.bottom}, colour);
    painter.fill_rect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, colour);
    painter.fill_rect({r.right - 1, r.top + 1, r.right, r.bottom - 1}, colour);
}

} // namespace

INT WINAPI FillRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
    trace::Call call("FillRect", hdc, trace_rect(lprc), hbr);
    DeviceContext* dc = find_dc(hdc);
    // A bad handle fails with 0, whereas a null brush passes this test, paints nothing and still
    // returns 1.
    if (!dc || !lprc || !objects().find_as<Brush>(hbr))
        return call.result(INT{0});
    if (std::optional<uint32_t> colour = brush_pixel(hbr))
        dc->painter().fill_rect(to_rect(*lprc), *colour);
    return call.result(INT{1});
}

INT WINAPI FrameRect(HDC hdc, const RECT* lprc, HBRUSH hbr) {
    trace::Call call("FrameRect", hdc, trace_rect(lprc), hbr);
    DeviceContext* dc = find_dc(hdc);
    if (!dc || !lprc || !objects().find_as<Brush>(hbr))
        return call.result(INT{0});
    Rect r = to_rect(*lprc);
    std::optional<uint32_t> colour = brush_pixel(hbr);
    // The empty test matters because frame makes its strips one pixel thick: with left equal to
    // right, the left strip would still be a pixel wide.
    if (colour && !r.empty()) {
        Painter painter = dc->painter();
        frame(painter, r, *colour);
    }
    return call.result(INT{1});
}

void WINAPI InvertRect(HDC hdc, const RECT* lprc) {
    trace::Call call("InvertRect", hdc, trace_rect(lprc));
    // XOR is its own inverse, so a second call with the same rectangle restores the pixels.
    if (DeviceContext* dc = find_dc(hdc); dc && lprc)
        dc->painter().xor_rect(to_rect(*lprc), all_colour_bits);
}

void WINAPI DrawFocusRect(HDC hdc, const RECT* lprc) {
    trace::Call call("DrawFocusRect", hdc, trace_rect(lprc));
    DeviceContext* dc = find_dc(hdc);
    if (!dc || !lprc)
        return;
    Rect r = to_rect(*lprc);
    if (r.empty())
        return;
    // Four strips that do not overlap, so that drawing it twice removes it.
    Painter painter = dc->painter();
    painter.xor_checkered({r.left, r.top, r.right, r.top + 1}, all_colour_bits);
    // In a rectangle one pixel high the bottom strip is the top strip again, and the second XOR
    // would wipe out the first. The width test below guards the right strip in the same way.
    if (r.height() > 1)
        painter.xor_checkered({r.left, r.bottom - 1, r.right, r.bottom}, all_colour_bits);
    painter.xor_checkered({r.left, r.top + 1, r.left + 1, r.bottom - 1}, all_colour_bits);
    if (r.width() > 1)
        painter.xor_checkered({r.right - 1, r.top + 1, r.right, r.bottom - 1}, all_colour_bits);
}

BOOL WINAPI Rectangle(HDC hdc, INT nLeftRect, INT nTopRect, INT nRightRect, INT nBottomRect) {
    trace::Call call("Rectangle", hdc, nLeftRect, nTopRect, nRightRect, nBottomRect);
    DeviceContext* dc = find_dc(hdc);
    if (!dc)
        return call.result(BOOL{FALSE});
    // The corners may come in any order; sorting them gives left <= right and top <= bottom, which
    // the insets below count on.
    Rect r{std::min<int>(nLeftRect, nRightRect), std::min<int>(nTopRect, nBottomRect),
           std::max<int>(nLeftRect, nRightRect), std::max<int>(nTopRect, nBottomRect)};
    // Nothing to draw is still a success.
    if (r.empty())
        return call.result(BOOL{TRUE});
    Painter painter = dc->painter();
    std::optional<uint32_t> fill = brush_pixel(dc->brush);
    const Pen* pen = objects().find_as<Pen>(dc->pen);
    // A pen handle that finds no pen is treated like a null pen: no outline, and the call
    // succeeds.
    if (!pen || pen->style == PS_NULL) {
        // Without an outline Windows fills one pixel less to the right and bottom.
        if (fill)
            painter.fill_rect({r.left, r.top, r.right - 1, r.bottom - 1}, *fill);
        return call.result(BOOL{TRUE});
    }
    // The interior stays clear of the outline: Rectangle(0, 0, 10, 10) fills pixels 1 to 8 and
    // frames at 0 and 9. With a null brush the inside keeps what was there.
    if (fill)
        painter.fill_rect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, *fill);
    // The outline is one pixel thick whatever the pen's width.
    frame(painter, r, to_pixel(pen->colour));
    return call.result(BOOL{TRUE});
}

BOOL WINAPI PatBlt(HDC hdc, INT nLeftRect, INT nTopRect, INT nWidth, INT nHeight, DWORD fdwRop) {
    trace::Call call("PatBlt", hdc, nLeftRect, nTopRect, nWidth, nHeight, fdwRop);
    DeviceContext* dc = find_dc(hdc);
    if (!dc)
        return call.result(BOOL{FALSE});
    // A negative width or height reaches back from the starting point: x = 10 with width -4 gives
    // x2 = 6, so columns 6 to 9 are painted.
    int x2 = nLeftRect + nWidth;
    int y2 = nTopRect + nHeight;
    Rect r{std::min<int>(nLeftRect, x2), std::min<int>(nTopRect, y2), std::max<int>(nLeftRect, x2),
           std::max<int>(nTopRect, y2)};
    Painter painter = dc->painter();
    std::optional<uint32_t> pattern = brush_pixel(dc->brush);
    // Only these five operations are carried out; any other code returns FALSE and leaves the
    // pixels alone. The two that use the brush paint nothing with a null brush but still return
    // TRUE.
    switch (fdwRop) {
    case PATCOPY:
        if (pattern)
            painter.fill_rect(r, *pattern);
        break;
    case PATINVERT:
        // Pattern XOR destination, so the same call made twice puts the old pixels back.
        if (pattern)
            painter.xor_rect(r, *pattern);
        break;
    case DSTINVERT: painter.xor_rect(r, all_colour_bits); break;
    case BLACKNESS: painter.fill_rect(r, 0); break;
    case WHITENESS: painter.fill_rect(r, all_colour_bits); break;
    default: return call.result(BOOL{FALSE});
    }
    return call.result(BOOL{TRUE});
}

COLORREF WINAPI SetPixel(HDC hdc, INT nXPos, INT nYPos, COLORREF clrref) {
    trace::Call call("SetPixel", hdc, nXPos, nYPos, clrref);
    DeviceContext* dc = find_dc(hdc);
    uint32_t pixel = to_pixel(clrref);
    if (!dc || !dc->painter().set_pixel({nXPos, nYPos}, pixel))
        return call.result(COLORREF{CLR_INVALID});
    // Converted back from the pixel value, so the caller gets the colour as it was written, not
    // simply its own argument.
    return call.result(to_colorref(pixel));
}

COLORREF WINAPI GetPixel(HDC hdc, INT nXPos, INT nYPos) {
    trace::Call call("GetPixel", hdc, nXPos, nYPos);
    DeviceContext* dc = find_dc(hdc);
    std::optional<uint32_t> pixel;
    if (dc)
        pixel = dc->painter().pixel({nXPos, nYPos});
    // A bad device context and a point for which the painter has no pixel both end as CLR_INVALID.
    return call.result(pixel ? to_colorref(*pixel) : COLORREF{CLR_INVALID});
}
