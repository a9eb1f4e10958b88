// Logical palettes. The screen is true colour: drawing colours are the RGB
// values given, whatever palette is selected or realised.
#include "core/faults.h"
#include "core/trace.h"
#include "gdi/device_context.h"
#include "gdi/objects.h"

#include <windows.h>

#include <algorithm>
#include <string>

using namespace win16;
using namespace win16::gdi;

namespace {

// A palette description as the trace shows it: {version, entries}.
trace::Raw trace_palette(const LOGPALETTE* lp) {
    if (!lp)
        return {"0"};
    if (!trace::enabled())
        return {};
    return {"{" + std::to_string(lp->palVersion) + ", " + std::to_string(lp->palNumEntries) + "}"};
}

} // namespace

HPALETTE WINAPI CreatePalette(const LOGPALETTE* lplgpl) {
    trace::Call call("CreatePalette", trace_palette(lplgpl));
    // Windows 3.1 takes version 0x300 descriptions only.
    if (!lplgpl || lplgpl->palVersion != 0x300 || lplgpl->palNumEntries == 0 ||
        faults::should_fail("CreatePalette"))
        return call.result(HPALETTE{0});
    Palette palette;
    const PALETTEENTRY* entries = lplgpl->palPalEntry; // palNumEntries of them follow
    palette.entries.assign(entries, entries + lplgpl->palNumEntries);
    palette.mapped = static_cast<UINT>(
        std::count_if(palette.entries.begin(), palette.entries.end(),
                      [](const PALETTEENTRY& e) { return (e.peFlags & PC_EXPLICIT) == 0; }));
    return call.result(objects().add(std::move(palette)));
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hpal, BOOL fPalBack) {
    trace::Call call("SelectPalette", hdc, hpal, fPalBack);
    DeviceContext* dc = find_dc(hdc);
    if (!dc || !objects().find_as<Palette>(hpal))
        return call.result(HPALETTE{0});
    HPALETTE previous = dc->palette;
    dc->palette = hpal;
    return call.result(previous);
}

UINT WINAPI RealizePalette(HDC hdc) {
    trace::Call call("RealizePalette", hdc);
    DeviceContext* dc = find_dc(hdc);
    if (!dc)
        return call.result(UINT{0});
    const Palette* palette = objects().find_as<Palette>(dc->palette);
    if (!palette || palette->system)
        return call.result(UINT{0});
    return call.result(palette->mapped);
}
