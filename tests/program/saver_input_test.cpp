// SaverDefaultProc's message table, row by row: what each message returns
// and which platform calls it makes, DefWindowProc among them or not.
#include "shell/saver_input.h"
#include "support/test_support.h"
#include "win16/window_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::TraceCapture;

constexpr LRESULT from_default = -12345; // the result is DefWindowProc's

struct Row {
    const char* name;
    UINT message;
    WPARAM wParam;
    BOOL closing;   // CloseInProgress before the message
    BOOL reference; // CursorReferenceValid before the message, and after it
    BOOL reference_after;
    LRESULT result;
    std::vector<std::string> calls; // the names of the calls, in order
};

std::string name_of(const std::string& line) {
    return line.substr(0, line.find('('));
}

// The result that DefWindowProc gave, from its trace line.
LRESULT default_result(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (name_of(line) == "DefWindowProc")
            return std::stol(line.substr(line.rfind(" = ") + 3));
    return from_default;
}

class SaverInputTest : public window_test::WindowTest {};

TEST_F(SaverInputTest, MessageTable) {
    const std::vector<std::string> none, to_default{"DefWindowProc"};
    const std::vector<std::string> hide{"SetCursor", "DefWindowProc"};
    const std::vector<std::string> take{"GetCursorPos", "DefWindowProc"};
    const std::vector<std::string> quit{"PostQuitMessage", "DefWindowProc"};
    const std::vector<std::string> nudge{"GetCursorPos", "SetCursorPos", "GetCursorPos",
                                         "SetCursorPos"};
    const LRESULT dflt = from_default;
    // name, message, wParam, closing, reference before and after, result, calls
    const Row rows[] = {
        {"SC_SCREENSAVE is ignored", WM_SYSCOMMAND, SC_SCREENSAVE, 0, 0, 0, 0, none},
        {"SC_CLOSE is ignored", WM_SYSCOMMAND, SC_CLOSE, 0, 0, 0, 0, none},
        {"a command is compared whole", WM_SYSCOMMAND, SC_SCREENSAVE | 1, 0, 0, 0, dflt,
         to_default},
        {"deactivation is refused", WM_NCACTIVATE, 0, 0, 0, 0, 0, none},
        {"deactivation while closing", WM_NCACTIVATE, 0, 1, 0, 0, dflt, to_default},
        {"activation", WM_NCACTIVATE, 1, 0, 0, 0, dflt, to_default},
        {"the cursor is hidden", WM_SETCURSOR, 0, 0, 0, 0, dflt, hide},
        {"WM_ACTIVATE gaining", WM_ACTIVATE, WA_ACTIVE, 0, 0, 0, dflt, to_default},
        {"WM_ACTIVATEAPP gaining", WM_ACTIVATEAPP, 1, 0, 0, 0, dflt, to_default},
        {"WM_ACTIVATE losing", WM_ACTIVATE, WA_INACTIVE, 0, 0, 1, dflt, take},
        {"a first move", WM_MOUSEMOVE, 0, 0, 0, 1, dflt, take},
        {"a move while closing", WM_MOUSEMOVE, 0, 1, 1, 1, 0, {"GetCursorPos"}},
        {"a key while closing", WM_KEYDOWN, 'A', 1, 0, 0, 0, none},
        {"a system key while closing", WM_SYSKEYDOWN, VK_MENU, 1, 0, 0, 0, none},
        {"a click while closing", WM_LBUTTONDOWN, 0, 1, 0, 0, 0, nudge},
        {"WM_DESTROY ends the loop", WM_DESTROY, 0, 0, 0, 0, dflt, quit},
        {"anything else", WM_USER, 0, 0, 0, 0, dflt, to_default},
    };
    HWND hwnd = popup(0, 0, 160, 120);
    pump();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CloseInProgress = row.closing;
        CursorReferenceValid = row.reference;
        CursorReference = {200, 200}; // far from the cursor at (0, 0)
        TraceCapture trace;
        LRESULT result = SaverDefaultProc(hwnd, row.message, row.wParam, 0);
        std::vector<std::string> calls;
        for (const std::string& line : trace.lines())
            calls.push_back(name_of(line));
        EXPECT_EQ(calls, row.calls);
        EXPECT_EQ(result, row.result == from_default ? default_result(trace.lines()) : row.result);
        EXPECT_EQ(CloseInProgress, row.closing); // no close sequence started
        EXPECT_EQ(CursorReferenceValid, row.reference_after);
        EXPECT_TRUE(IsWindow(hwnd));
    }
    CloseInProgress = CursorReferenceValid = FALSE;
}

} // namespace
