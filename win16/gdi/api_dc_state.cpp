// Colours, background mode and clipping of a device context.
#include "core/trace.h"
#include "gdi/device_context.h"

#include <windows.h>

using namespace win16;
using namespace win16::gdi;

// The old colour goes back to the caller, who can set it again when done. The COLORREF is kept as
// given.
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF clrref) {
    trace::Call call("SetTextColor", hdc, clrref);
    DeviceContext* dc = find_dc(hdc);
    if (!dc)
        return call.result(COLORREF{CLR_INVALID});
    COLORREF previous = dc->text_colour;
    dc->text_colour = clrref;
    return call.result(previous);
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF clrref) {
    trace::Call call("SetBkColor", hdc, clrref);
    DeviceContext* dc = find_dc(hdc);
    if (!dc)
        return call.result(COLORREF{CLR_INVALID});
    COLORREF previous = dc->background_colour;
    dc->background_colour = clrref;
    return call.result(previous);
}

INT WINAPI SetBkMode(HDC hdc, INT fnBkMode) {
    trace::Call call("SetBkMode", hdc, fnBkMode);
    DeviceContext* dc = find_dc(hdc);
    // An unknown mode is refused and the present one kept; 0 can report this because it is neither
    // TRANSPARENT nor OPAQUE.
    if (!dc || (fnBkMode != TRANSPARENT && fnBkMode != OPAQUE))
        return call.result(INT{0});
    int previous = dc->background_mode;
    dc->background_mode = fnBkMode;
    return call.result(static_cast<INT>(previous));
}

INT WINAPI IntersectClipRect(HDC hdc, INT nLeftRect, INT nTopRect, INT nRightRect,
                             INT nBottomRect) {
    trace::Call call("IntersectClipRect", hdc, nLeftRect, nTopRect, nRightRect, nBottomRect);
    DeviceContext* dc = find_dc(hdc);
    if (!dc)
        return call.result(INT{ERROR});
    Rect r{nLeftRect, nTopRect, nRightRect, nBottomRect};
    // Until the first call there is no clip of the program's own, so the rectangle itself becomes
    // it. Each later call can only shrink it: 0..10 followed by 5..20 leaves 5..10.
    if (dc->own_clip)
        dc->own_clip->intersect(r);
    else
        dc->own_clip = Region(r);
    // Must come before the count below, which reads the combined clip and not own_clip.
    dc->update_clip();
    size_t rects = dc->clip.rects().size();
    // The result tells the shape of the clip by its number of rectangles: none, one or more.
    return call.result(static_cast<INT>(rects == 0   ? NULLREGION
                                        : rects == 1 ? SIMPLEREGION
                                                     : COMPLEXREGION));
}
