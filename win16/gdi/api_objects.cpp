// Pens, brushes and fonts, and selecting and deleting GDI objects.
#include "core/faults.h"
#include "core/trace.h"
#include "gdi/device_context.h"
#include "gdi/objects.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace win16;
using namespace win16::gdi;

namespace {

// Shared by CreateFont and CreateFontIndirect; call is the name under which a failure can be
// provoked, so each can be made to fail apart from the other.
HFONT create_font(const LOGFONT& logfont, const char* call) {
    if (faults::should_fail(call))
        return 0;
    Font font;
    font.logfont = logfont;
    // The program's structure may fill the whole array without a terminator, so the last byte is
    // forced to 0 and later readers can treat the name as a C string.
    font.logfont.lfFaceName[LF_FACESIZE - 1] = '\0';
    return objects().add(std::move(font));
}

trace::Raw trace_logfont(const LOGFONT* lf) {
    if (!lf)
        return {"0"};
    // Spares building the text when nothing will be written.
    if (!trace::enabled())
        return {};
    // One byte longer than the field and zeroed: this runs on the program's own structure before
    // create_font terminates the name, so a name of full length still ends here.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, lf->lfFaceName, LF_FACESIZE);
    return {"{" + std::to_string(lf->lfHeight) + ", " + std::to_string(lf->lfWidth) + ", " +
            std::to_string(lf->lfWeight) + ", " + std::to_string(lf->lfItalic) + ", " +
            std::to_string(lf->lfUnderline) + ", " + std::to_string(lf->lfStrikeOut) + ", " +
            trace::quote(face) + "}"};
}

} // namespace

HPEN WINAPI CreatePen(INT fnPenStyle, INT nWidth, COLORREF clrref) {
    trace::Call call("CreatePen", fnPenStyle, nWidth, clrref);
    // The styles are consecutive numbers, so two comparisons reject unknown ones; PS_NULL lies
    // within the range and makes a real pen object that draws nothing.
    if (fnPenStyle < PS_SOLID || fnPenStyle > PS_INSIDEFRAME || faults::should_fail("CreatePen"))
        return call.result(HPEN{0});
    // Width 0 is one pixel, as in Windows.
    return call.result(objects().add(Pen{fnPenStyle, std::max<int>(nWidth, 1), clrref}));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF clrref) {
    trace::Call call("CreateSolidBrush", clrref);
    if (faults::should_fail("CreateSolidBrush"))
        return call.result(HBRUSH{0});
    return call.result(objects().add(Brush{BS_SOLID, clrref}));
}

HFONT WINAPI CreateFont(INT nHeight, INT nWidth, INT nEscapement, INT nOrientation, INT fnWeight,
                        BYTE fbItalic, BYTE fbUnderline, BYTE fbStrikeOut, BYTE fbCharSet,
                        BYTE fbOutputPrecision, BYTE fbClipPrecision, BYTE fbQuality,
                        BYTE fbPitchAndFamily, LPCSTR lpszFace) {
    trace::Call call("CreateFont", nHeight, nWidth, nEscapement, nOrientation, fnWeight, fbItalic,
                     fbUnderline, fbStrikeOut, fbCharSet, fbOutputPrecision, fbClipPrecision,
                     fbQuality, fbPitchAndFamily, lpszFace);
    // Zeroed first, which the name relies on: strncpy copies at most LF_FACESIZE - 1 bytes and
    // adds no terminator to a longer name. A null lpszFace leaves the name empty.
    LOGFONT lf{};
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = fnWeight;
    lf.lfItalic = fbItalic;
    lf.lfUnderline = fbUnderline;
    lf.lfStrikeOut = fbStrikeOut;
    lf.lfCharSet = fbCharSet;
    lf.lfOutPrecision = fbOutputPrecision;
    lf.lfClipPrecision = fbClipPrecision;
    lf.lfQuality = fbQuality;
    lf.lfPitchAndFamily = fbPitchAndFamily;
    if (lpszFace)
        std::strncpy(lf.lfFaceName, lpszFace, LF_FACESIZE - 1);
    return call.result(create_font(lf, "CreateFont"));
}

HFONT WINAPI CreateFontIndirect(const LOGFONT* lplf) {
    trace::Call call("CreateFontIndirect", trace_logfont(lplf));
    // Tested before create_font, which takes a reference.
    if (!lplf)
        return call.result(HFONT{0});
    return call.result(create_font(*lplf, "CreateFontIndirect"));
}

HGDIOBJ WINAPI GetStockObject(INT fnObject) {
    trace::Call call("GetStockObject", fnObject);
    return call.result(objects().stock(fnObject));
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ hgdiobj) {
    trace::Call call("SelectObject", hdc, hgdiobj);
    DeviceContext* dc = find_dc(hdc);
    // The object's own type decides which slot of the device context it goes into, so the program
    // never says whether it selects a pen, a brush or a font.
    Object* object = objects().find(hgdiobj);
    if (!dc || !object)
        return call.result(HGDIOBJ{0});
    HGDIOBJ* slot = nullptr;
    if (std::holds_alternative<Pen>(*object))
        slot = &dc->pen;
    else if (std::holds_alternative<Brush>(*object))
        slot = &dc->brush;
    else if (std::holds_alternative<Font>(*object))
        slot = &dc->font;
    // A palette is selected with SelectPalette only.
    if (!slot)
        return call.result(HGDIOBJ{0});
    // The handle that was in the slot goes back to the program, which normally selects it again
    // when it has finished drawing. DeleteObject depends on that, since it refuses an object that
    // is still selected.
    HGDIOBJ previous = *slot;
    *slot = hgdiobj;
    return call.result(previous);
}

BOOL WINAPI DeleteObject(HGDIOBJ hgdiobj) {
    trace::Call call("DeleteObject", hgdiobj);
    // Windows 3.1 lets a program delete an object that a device context
    // still uses, and later drawing goes wrong; here that is refused.
    if (is_selected_anywhere(hgdiobj))
        return call.result(BOOL{FALSE});
    return call.result(BOOL{objects().remove(hgdiobj)});
}
