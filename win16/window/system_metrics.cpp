// GetSystemMetrics, GetSysColor, GetDoubleClickTime. Pen Windows is never
// present, so SM_PENWINDOWS (its module handle) is 0.
#include "window/metrics.h"

#include "core/trace.h"
#include "window/state.h"

#include <array>

namespace win16::window {

// Sizes are in pixels. The screen's own size is asked for on each call, so it follows the current
// session; without one, both width and height are 0 while the fixed metrics stay the same.
int metric(int index) {
    gdi::Device* s = screen();
    int cx = s ? s->bounds().width() : 0;
    int cy = s ? s->bounds().height() : 0;
    switch (index) {
    case SM_CXSCREEN: return cx;
    case SM_CYSCREEN: return cy;
    case SM_CXVSCROLL: return 17;
    case SM_CYHSCROLL: return 17;
    // The full-screen height below subtracts this same 20, so the two must change together.
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: return 1;
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: return 4;
    case SM_CYDLGFRAME: return 4;
    case SM_CYVTHUMB: return 17;
    case SM_CXHTHUMB: return 17;
    case SM_CXICON: return 32;
    case SM_CYICON: return 32;
    case SM_CXCURSOR: return 32;
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_CXFULLSCREEN: return cx;
    // The screen height less one caption: 480 gives 460. A height of 20 or less, including the 0
    // of a missing screen, gives 0 and not a negative number.
    case SM_CYFULLSCREEN: return cy > 20 ? cy - 20 : 0;
    case SM_MOUSEPRESENT: return 1;
    case SM_CYVSCROLL: return 17;
    case SM_CXHSCROLL: return 17;
    case SM_DEBUG: return 0;
    case SM_SWAPBUTTON: return 0;
    case SM_CXSIZE: return 18;
    case SM_CYSIZE: return 18;
    case SM_CXFRAME: return 4;
    case SM_CYFRAME: return 4;
    case SM_CXDOUBLECLK: return 4;
    case SM_CYDOUBLECLK: return 4;
    case SM_PENWINDOWS: return 0;
    // An unknown index gives 0, which a caller cannot tell from a metric that really is 0.
    default: return 0;
    }
}

// The table is indexed directly by the COLOR_ number, so its order must follow those constants:
// index 2 gives the dark blue of the active caption.
COLORREF sys_color(int index) {
    // The "Windows Default" colour scheme.
    static constexpr std::array<COLORREF, 21> colours{
        RGB(192, 192, 192), // COLOR_SCROLLBAR
        RGB(192, 192, 192), // COLOR_BACKGROUND
        RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
        RGB(255, 255, 255), // COLOR_INACTIVECAPTION
        RGB(255, 255, 255), // COLOR_MENU
        RGB(255, 255, 255), // COLOR_WINDOW
        RGB(0, 0, 0),       // COLOR_WINDOWFRAME
        RGB(0, 0, 0),       // COLOR_MENUTEXT
        RGB(0, 0, 0),       // COLOR_WINDOWTEXT
        RGB(255, 255, 255), // COLOR_CAPTIONTEXT
        RGB(192, 192, 192), // COLOR_ACTIVEBORDER
        RGB(192, 192, 192), // COLOR_INACTIVEBORDER
        RGB(255, 255, 255), // COLOR_APPWORKSPACE
        RGB(0, 0, 128),     // COLOR_HIGHLIGHT
        RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
        RGB(192, 192, 192), // COLOR_BTNFACE
        RGB(128, 128, 128), // COLOR_BTNSHADOW
        RGB(128, 128, 128), // COLOR_GRAYTEXT
        RGB(0, 0, 0),       // COLOR_BTNTEXT
        RGB(0, 0, 0),       // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    };
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    // Valid indices are 0 to 20; others give 0, the same value as black.
    if (index < 0 || static_cast<size_t>(index) >= colours.size())
        return 0;
    return colours[static_cast<size_t>(index)];
}

} // namespace win16::window

// Layer code calls metric directly, so only requests made through the API get this trace entry.
INT WINAPI GetSystemMetrics(INT nIndex) {
    win16::trace::Call call("GetSystemMetrics", nIndex);
    return call.result(static_cast<INT>(win16::window::metric(nIndex)));
}

COLORREF WINAPI GetSysColor(INT nDspElement) {
    win16::trace::Call call("GetSysColor", nDspElement);
    return call.result(win16::window::sys_color(nDspElement));
}

// Returns a fixed constant, so the answer does not depend on a session.
UINT WINAPI GetDoubleClickTime(void) {
    win16::trace::Call call("GetDoubleClickTime");
    return call.result(static_cast<UINT>(win16::window::double_click_ms));
}
