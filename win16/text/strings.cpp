// The string functions of KERNEL and USER.
#include "core/trace.h"
#include "text/ansi.h"

#include <windows.h>

#include <cstring>

using namespace win16;

INT WINAPI lstrlen(LPCSTR lpszString) {
    trace::Call call("lstrlen", lpszString);
    return call.result(static_cast<INT>(lpszString ? std::strlen(lpszString) : 0));
}

// A NULL text counts as an empty one: it equals "" and comes before any other text.
INT WINAPI lstrcmpi(LPCSTR lpszString1, LPCSTR lpszString2) {
    trace::Call call("lstrcmpi", lpszString1, lpszString2);
    return call.result(static_cast<INT>(
        text::compare_no_case(lpszString1 ? lpszString1 : "", lpszString2 ? lpszString2 : "")));
}

LPSTR WINAPI lstrcpy(LPSTR lpszString1, LPCSTR lpszString2) {
    trace::Call call("lstrcpy", trace::OutText{lpszString1}, lpszString2);
    if (!lpszString1 || !lpszString2)
        return call.result(static_cast<LPSTR>(nullptr));
    // memmove, because the two buffers may overlap; the extra byte carries the NUL.
    std::memmove(lpszString1, lpszString2, std::strlen(lpszString2) + 1);
    // A copy of secret text is secret too, its NUL included. The length is measured in the
    // destination, since an overlapping move may have changed the source.
    if (trace::is_secret(lpszString2))
        trace::mark_secret(lpszString1, std::strlen(lpszString1) + 1);
    return call.result(lpszString1);
}

LPSTR WINAPI AnsiUpper(LPSTR lpszString) {
    trace::Call call("AnsiUpper", trace::OutText{lpszString});
    // A value below 0x10000 is a single character in the low byte.
    auto value = reinterpret_cast<uintptr_t>(lpszString);
    // The result comes back in the pointer itself: 0x61 gives 0x41. NULL takes this way too and
    // returns NULL, so the loop below never reads through it.
    if (value >> 16 == 0)
        return call.result(reinterpret_cast<LPSTR>(
            static_cast<uintptr_t>(text::to_upper(static_cast<unsigned char>(value)))));
    for (char* p = lpszString; *p; ++p)
        *p = static_cast<char>(text::to_upper(static_cast<unsigned char>(*p)));
    return call.result(lpszString);
}
