// GetSystemMetrics. Pen Windows is never present, so SM_PENWINDOWS (its
// module handle) is 0.
#include "core/trace.h"

#include <windows.h>

INT WINAPI GetSystemMetrics(INT nIndex) {
    win16::trace::Call call("GetSystemMetrics", nIndex);
    return call.result(INT{0});
}
