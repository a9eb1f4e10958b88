// SetCursor, LoadCursor, ShowCursor, GetCursorPos, SetCursorPos.
#include "window/cursor.h"

#include "core/trace.h"
#include "window/state.h"

#include <array>

namespace win16::window {
namespace {

// The standard cursors, each with a handle of its own that never changes.
constexpr std::array<WORD, 11> standard_ids{32512, 32513, 32514, 32515, 32516, 32640,
                                            32641, 32642, 32643, 32644, 32645};
// Handles count up from here in table order, so index 0 gives 0x7F00 and index 10 gives 0x7F0A.
// None of them is 0, which stays free to mean no cursor.
constexpr HCURSOR first_cursor = 0x7F00;

} // namespace

// The place of the id in standard_ids is the offset of its handle: 32514 is at index 2 and gives
// 0x7F02. Reordering the table would therefore change the handles.
HCURSOR standard_cursor(WORD id) {
    for (size_t i = 0; i < standard_ids.size(); ++i)
        if (standard_ids[i] == id)
            return static_cast<HCURSOR>(first_cursor + i);
    return 0;
}

HCURSOR set_cursor(HCURSOR cursor) {
    HCURSOR previous = state().cursor.current;
    // Stored before update_host_cursor runs, because that reads the current handle from the state.
    state().cursor.current = cursor;
    update_host_cursor();
    return previous;
}

void update_host_cursor() {
    WindowSystem& s = state();
    bool shown = s.cursor.current != 0 && s.cursor.show_count >= 0;
    // With no host, host_shown stays as it was, so a later call that finds a host still sees the
    // difference and tells it.
    if (s.host && shown != s.cursor.host_shown) {
        s.cursor.host_shown = shown;
        s.host->show_cursor(shown);
    }
}

} // namespace win16::window

using namespace win16;
using namespace win16::window;

HCURSOR WINAPI SetCursor(HCURSOR hcur) {
    trace::Call call("SetCursor", hcur);
    return call.result(set_cursor(hcur));
}

HCURSOR WINAPI LoadCursor(HINSTANCE hinst, LPCSTR pszCursor) {
    trace::Call call("LoadCursor", hinst, pszCursor);
    // The program carries no cursors of its own.
    if (hinst || !IS_INTRESOURCE(pszCursor))
        return call.result(HCURSOR{0});
    // IS_INTRESOURCE has established that the pointer is really a number below 0x10000, so the
    // cast to WORD loses nothing.
    return call.result(standard_cursor(static_cast<WORD>(reinterpret_cast<uintptr_t>(pszCursor))));
}

INT WINAPI ShowCursor(BOOL fShow) {
    trace::Call call("ShowCursor", fShow);
    int& count = state().cursor.show_count;
    // The count moves even when the host has nothing to change: two hides take it from 0 to -2,
    // and it needs two shows before the cursor is seen again.
    count += fShow ? 1 : -1;
    update_host_cursor();
    return call.result(static_cast<INT>(count));
}

void WINAPI GetCursorPos(POINT* lppt) {
    trace::Call call("GetCursorPos", trace::Deferred{[lppt] {
                         return lppt ? "{" + std::to_string(lppt->x) + ", " +
                                           std::to_string(lppt->y) + "}"
                                     : std::string("0");
                     }});
    if (!lppt)
        return;
    Point p = state().host ? state().host->cursor_pos() : Point{};
    lppt->x = static_cast<INT>(p.x);
    lppt->y = static_cast<INT>(p.y);
}

void WINAPI SetCursorPos(INT x, INT y) {
    trace::Call call("SetCursorPos", x, y);
    WindowSystem& s = state();
    if (!s.host)
        return;
    // Position is read before and after the move, so the queued event holds the place the host
    // really reports, not the one asked for. A call that leaves the cursor where it was queues
    // nothing.
    Point before = s.host->cursor_pos();
    s.host->set_cursor_pos({x, y});
    // Windows 3.1 queues a mouse move to where the cursor went.
    Point after = s.host->cursor_pos();
    if (after != before)
        s.input.cursor_moved(after, now_ms());
}
