// Text output and measurement.
#include "core/trace.h"
#include "gdi/api_support.h"
#include "gdi/colour.h"
#include "gdi/device_context.h"
#include "gdi/fonts.h"
#include "gdi/text_layout.h"
#include "gdi/text_painter.h"
#include "text/ansi.h"
#include "text/text_limit.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

using namespace win16;
using namespace win16::gdi;

namespace {

// A negative count becomes 0 here; the bare cast would turn -1 into an enormous length.
size_t counted_length(INT count) {
    return count > 0 ? static_cast<size_t>(count) : 0;
}

// A coordinate as an INT can carry it.
INT saturated(long long value) {
    // The range is that of 16 bits, whatever the width of INT: 40000 becomes 32767 and -40000
    // becomes -32768.
    return static_cast<INT>(std::clamp<long long>(value, INT16_MIN, INT16_MAX));
}

TextStyle style_of(const DeviceContext& dc) {
    const LOGFONT& logfont = logfont_of(dc.font);
    TextStyle style;
    style.colour = to_pixel(dc.text_colour);
    if (dc.background_mode == OPAQUE)
        style.background = to_pixel(dc.background_colour);
    // The font cache opens faces with bold and italic only, so underline and strike-out have to
    // travel in the style.
    style.underline = logfont.lfUnderline != 0;
    style.strike_out = logfont.lfStrikeOut != 0;
    return style;
}

} // namespace

BOOL WINAPI TextOut(HDC hdc, INT nXStart, INT nYStart, LPCSTR lpszString, INT cbString) {
    size_t length = lpszString ? counted_length(cbString) : 0;
    trace::Call call("TextOut", hdc, nXStart, nYStart, trace_text(lpszString, length), cbString);
    DeviceContext* dc = find_dc(hdc);
    // A null string passes when the count is zero or negative, and then draws nothing; with a
    // positive count the call fails.
    if (!dc || (!lpszString && cbString > 0))
        return call.result(BOOL{FALSE});
    if (auto face = face_of(dc->font); face && length > 0) {
        Painter painter = dc->painter();
        // The empty argument stands where DrawText passes line.underlined: the string goes out as
        // given, without layout.
        draw_text_line(painter, *face, {nXStart, nYStart}, {lpszString, length}, {}, style_of(*dc));
    }
    return call.result(BOOL{TRUE});
}

// The text is cut to the layer's longest (text/text_limit.h); sizes that an
// INT cannot carry stop at its end.
INT WINAPI DrawText(HDC hdc, LPCSTR lpsz, INT cb, RECT* lprc, UINT fuFormat) {
    // Any negative count, not just -1, means that the text ends at its zero. A count of zero or
    // more is taken as given, so that many bytes must be readable.
    size_t length = !lpsz ? 0 : cb < 0 ? std::strlen(lpsz) : static_cast<size_t>(cb);
    length = std::min(length, text::max_text_length);
    trace::Call call("DrawText", hdc, trace_text(lpsz, length), cb, trace_rect(lprc), fuFormat);
    DeviceContext* dc = find_dc(hdc);
    if (!dc || !lprc || !lpsz)
        return call.result(INT{0});
    auto face = face_of(dc->font);
    if (!face)
        return call.result(INT{0});

    Rect box = to_rect(*lprc);
    auto measure = [&](std::string_view ansi) { return face->width(text::ansi_to_utf8(ansi)); };
    std::vector<TextLine> lines = layout_text({lpsz, length}, fuFormat, box.width(), measure);
    int line_height = face->height();
    // A line skip below the cell height never pulls lines together: height 16 with skip 18 gives
    // 18, with skip 15 it stays 16.
    if (fuFormat & DT_EXTERNALLEADING)
        line_height += std::max(0, face->line_skip() - face->height());
    // Widened before the multiplication, so that many lines cannot overflow an int; saturated()
    // brings the result back into range on return.
    long long total = static_cast<long long>(lines.size()) * line_height;

    // Measures only and draws nothing; left and top stay as they were. With left 10, top 20 and
    // three lines of height 16, the widest 75, right becomes 85, bottom 68 and the result 48.
    if (fuFormat & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines)
            widest = std::max(widest, line.width);
        lprc->right = saturated(static_cast<long long>(box.left) + widest);
        lprc->bottom = saturated(box.top + total);
        return call.result(saturated(total));
    }

    // DT_VCENTER and DT_BOTTOM place a single line only, as in Windows.
    long long y = box.top;
    // In a box 40 high, a line of 16 starts 12 below the top when centred and 24 below it at the
    // bottom. A line taller than the box starts above its top.
    if (fuFormat & DT_SINGLELINE) {
        if (fuFormat & DT_VCENTER)
            y = box.top + (box.height() - total) / 2;
        else if (fuFormat & DT_BOTTOM)
            y = box.bottom - total;
    }
    // For a placed line the height runs from the top of the box to the bottom of the text: in the
    // centred case above, 12 + 16 = 28.
    long long drawn_height = (fuFormat & DT_SINGLELINE) && (fuFormat & (DT_VCENTER | DT_BOTTOM))
                                 ? y - box.top + total
                                 : total;

    // A copy, so that narrowing it to the box ends with this call and the context keeps its own
    // clip. The box is logical and the clip is in screen coordinates, hence the offset by the
    // origin.
    Region clip = dc->clip;
    if (!(fuFormat & DT_NOCLIP))
        clip.intersect(box.offset(dc->target.origin.x, dc->target.origin.y));
    Painter painter(*dc->target.device, clip, dc->target.origin);
    TextStyle style = style_of(*dc);
    // Lines below the clip draw nothing, and neither does anything after them.
    const int clip_bottom = clip.bounds().bottom - dc->target.origin.y;
    for (const TextLine& line : lines) {
        if (y >= clip_bottom)
            break;
        // A line wider than the box gets an x left of it: 120 in a box of 100 starts at -10 when
        // centred and at -20 when right-aligned.
        int x = box.left;
        if (fuFormat & DT_CENTER)
            x = box.left + (box.width() - line.width) / 2;
        else if (fuFormat & DT_RIGHT)
            x = box.right - line.width;
        draw_text_line(painter, *face, {x, static_cast<int>(y)}, line.text, line.underlined, style);
        y += line_height;
    }
    // The whole text counts, including lines that the loop left out below the clip.
    return call.result(saturated(drawn_height));
}

DWORD WINAPI GetTextExtent(HDC hdc, LPCSTR lpszString, INT cbString) {
    size_t length = lpszString ? counted_length(cbString) : 0;
    trace::Call call("GetTextExtent", hdc, trace_text(lpszString, length), cbString);
    DeviceContext* dc = find_dc(hdc);
    if (!dc)
        return call.result(DWORD{0});
    // A null string is measured as empty text. A width of 100 and a height of 16 are returned as
    // 0x00100064.
    Size size = text_extent(dc->font, {lpszString ? lpszString : "", length});
    // The Windows 3.1 form: width in the low word, height in the high word.
    return call.result(static_cast<DWORD>(MAKELONG(size.width, size.height)));
}

BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC* lptm) {
    trace::Call call("GetTextMetrics", hdc, lptm);
    DeviceContext* dc = find_dc(hdc);
    if (!dc || !lptm)
        return call.result(BOOL{FALSE});
    FontMetrics m = font_metrics(dc->font);
    const LOGFONT& logfont = logfont_of(dc->font);
    // Zeroed first, so that a field not assigned below reaches the caller as 0.
    TEXTMETRIC tm{};
    tm.tmHeight = static_cast<INT>(m.height);
    tm.tmAscent = static_cast<INT>(m.ascent);
    tm.tmDescent = static_cast<INT>(m.descent);
    tm.tmInternalLeading = static_cast<INT>(m.internal_leading);
    tm.tmExternalLeading = static_cast<INT>(m.external_leading);
    tm.tmAveCharWidth = static_cast<INT>(m.average_width);
    tm.tmMaxCharWidth = static_cast<INT>(m.max_width);
    tm.tmWeight = static_cast<INT>(m.weight);
    tm.tmItalic = m.italic;
    tm.tmUnderlined = m.underline;
    tm.tmStruckOut = m.strike_out;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x80;
    tm.tmBreakChar = 0x20;
    // The low bit set means a variable pitch, as in Windows.
    tm.tmPitchAndFamily =
        static_cast<BYTE>((logfont.lfPitchAndFamily & 0xF0) | (m.fixed_pitch ? 0 : 1));
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    *lptm = tm;
    return call.result(BOOL{TRUE});
}
