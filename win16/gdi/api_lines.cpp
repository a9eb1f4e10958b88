// The current position and lines from it.
#include "core/trace.h"
#include "gdi/colour.h"
#include "gdi/device_context.h"
#include "gdi/objects.h"

#include <windows.h>

using namespace win16;
using namespace win16::gdi;

DWORD WINAPI MoveTo(HDC hdc, INT nXPos, INT nYPos) {
    trace::Call call("MoveTo", hdc, nXPos, nYPos);
    DeviceContext* dc = find_dc(hdc);
    if (!dc)
        return call.result(DWORD{0});
    Point previous = dc->position;
    dc->position = {nXPos, nYPos};
    // The Windows 3.1 form: the previous position, x in the low word.
    return call.result(static_cast<DWORD>(MAKELONG(previous.x, previous.y)));
}

BOOL WINAPI LineTo(HDC hdc, INT nXEnd, INT nYEnd) {
    trace::Call call("LineTo", hdc, nXEnd, nYEnd);
    DeviceContext* dc = find_dc(hdc);
    if (!dc)
        return call.result(BOOL{FALSE});
    Point end{nXEnd, nYEnd};
    // Every pen draws one pixel wide and solid; a null pen draws nothing.
    const Pen* pen = objects().find_as<Pen>(dc->pen);
    if (pen && pen->style != PS_NULL)
        dc->painter().draw_line(dc->position, end, to_pixel(pen->colour));
    dc->position = end;
    return call.result(BOOL{TRUE});
}
