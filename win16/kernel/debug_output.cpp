// OutputDebugString: Windows hands the text to a debugger; here whoever
// started the program reads it on the standard error output, in UTF-8 and
// with the line breaks of this system.
#include "core/trace.h"
#include "text/ansi.h"

#include <windows.h>

#include <cstdio>
#include <string>

void WINAPI OutputDebugString(LPCSTR lpszOutputString) {
    win16::trace::Call call("OutputDebugString", lpszOutputString);
    if (!lpszOutputString)
        return;
    std::string text;
    for (const char* p = lpszOutputString; *p; ++p)
        if (*p != '\r')
            text += *p;
    std::fputs(win16::text::ansi_to_utf8(text).c_str(), stderr);
    std::fflush(stderr);
}
