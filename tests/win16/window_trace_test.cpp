// The trace of the message calls reads the same on every run: a pointer in
// lParam is written "ptr", the text a message carries is quoted, and what a
// password edit is given is "***".
#include "controls/control_classes.h"
#include "window_fixture.h"

#include <cstring>

namespace window_test {
namespace {

// Runs one message call at a time inside a TraceCapture and compares the last captured line,
// arguments and result included, with an expected string. The fixture sets up a frame holding a
// drop-down list, a password edit, a plain edit and a button, so one message number can go to
// windows of different classes. In the first test the calls run in table order on these shared
// windows, so some results depend on earlier rows. The second test captures a whole window
// creation and filters it by message number.
class MessageTraceTest : public WindowTest {
  protected:
    MessageTraceTest() {
        win16::controls::register_control_classes();
        frame = popup(0, 0, 150, 110);
        combo = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 5, 5, 80, 60,
                             frame, (HMENU)1, instance, nullptr);
        field = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | ES_PASSWORD, 5, 40, 80, 14, frame,
                             (HMENU)2, instance, nullptr);
        plain = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE, 5, 60, 80, 14, frame, (HMENU)3,
                             instance, nullptr);
        button = CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE, 5, 80, 40, 14, frame, (HMENU)4,
                              instance, nullptr);
        // Runs before a capture exists, so nothing it traces can end up in a test's lines.
        pump();
    }

    // The line of the call that f makes: the last one, as a call's line
    // follows those of the calls made inside it.
    std::string traced(const std::function<void()>& f) {
        testing_support::TraceCapture trace;
        f();
        // back() on an empty vector is undefined, so a call that traces nothing gives an empty
        // string, which fails the comparison with a readable difference.
        return trace.lines().empty() ? std::string() : trace.lines().back();
    }

    static LPARAM text(const char* s) { return reinterpret_cast<LPARAM>(s); }
    static std::string h(HWND hwnd) { return std::to_string(hwnd); }

    HWND frame = 0, combo = 0, field = 0, plain = 0, button = 0;
};

TEST_F(MessageTraceTest, PointersAreWrittenPtrAndTextsQuoted) {
    MINMAXINFO info{};
    RECT rc{};
    // The rows hold this buffer by reference, so it must outlive the loop that runs them. Its size
    // is the 32 in the expected WM_GETTEXT line.
    char buffer[32] = {};
    struct Case {
        std::function<void()> call;
        std::string line;
    };
    // Order matters. "Title" is set first, so reading it gives 5. "Red" gets index 0, then "Blue"
    // is inserted at 0 and moves it to 1, which is what the search for "Re" returns. WPARAM has 16
    // bits, so -1 reads 65535.
    const Case cases[] = {
        {[&] { SendMessage(frame, WM_SETTEXT, 0, text("Title")); },
         "SendMessage(" + h(frame) + ", 12, 0, \"Title\") = 1"},
        {[&] { SendMessage(frame, WM_GETTEXT, sizeof buffer, text(buffer)); },
         "SendMessage(" + h(frame) + ", 13, 32, ptr) = 5"},
        {[&] { SendMessage(frame, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)); },
         "SendMessage(" + h(frame) + ", 36, 0, ptr) = 0"},
        {[&] { SendMessage(combo, CB_ADDSTRING, 0, text("Red")); },
         "SendMessage(" + h(combo) + ", 1027, 0, \"Red\") = 0"},
        {[&] { SendMessage(combo, CB_INSERTSTRING, 0, text("Blue")); },
         "SendMessage(" + h(combo) + ", 1034, 0, \"Blue\") = 0"},
        {[&] { SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), text("Re")); },
         "SendMessage(" + h(combo) + ", 1036, 65535, \"Re\") = 1"},
        {[&] { SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), text("Blue")); },
         "SendMessage(" + h(combo) + ", 1037, 65535, \"Blue\") = 0"},
        {[&] { SendMessage(combo, CB_GETLBTEXT, 0, text(buffer)); },
         "SendMessage(" + h(combo) + ", 1032, 0, ptr) = 4"},
        // The same number means something else to a button: no pointer.
        {[&] { SendMessage(button, BM_SETSTATE, 1, 0x12345678); },
         "SendMessage(" + h(button) + ", 1027, 1, 305419896) = 0"},
        {[&] { SendMessage(field, WM_SETTEXT, 0, text("hunter2")); },
         "SendMessage(" + h(field) + ", 12, 0, \"***\") = 1"},
        {[&] { SendMessage(field, EM_REPLACESEL, 0, text("hunter3")); },
         "SendMessage(" + h(field) + ", 1042, 0, \"***\") = 0"},
        {[&] { SendMessage(plain, EM_REPLACESEL, 0, text("open")); },
         "SendMessage(" + h(plain) + ", 1042, 0, \"open\") = 0"},
        {[&] { PostMessage(combo, CB_ADDSTRING, 0, text("Green")); },
         "PostMessage(" + h(combo) + ", 1027, 0, \"Green\") = 1"},
        {[&] { PostMessage(frame, WM_USER + 7, 0, 0x12345678); },
         "PostMessage(" + h(frame) + ", 1031, 0, 305419896) = 1"},
        {[&] { DefWindowProc(frame, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&rc)); },
         "DefWindowProc(" + h(frame) + ", 131, 0, ptr) = 0"},
        {[&] { DefWindowProc(frame, WM_SETTEXT, 0, text("Again")); },
         "DefWindowProc(" + h(frame) + ", 12, 0, \"Again\") = 1"},
        {[&] { SetWindowText(field, "hunter4"); }, "SetWindowText(" + h(field) + ", \"***\")"},
        {[&] { SetWindowText(plain, "shown"); }, "SetWindowText(" + h(plain) + ", \"shown\")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(traced(c.call), c.line);
    // A posted message is handled after its row has ended, so the text it points to must still
    // exist; a string literal does.
    pump();

    std::string call = traced([&] {
        WINDOWPOS pos{};
        CallWindowProc(DefWindowProc, frame, WM_WINDOWPOSCHANGING, 0,
                       reinterpret_cast<LPARAM>(&pos));
    });
    // Cuts off what precedes the frame's handle, so the check does not depend on how the procedure
    // argument is written.
    EXPECT_EQ(call.substr(call.find(", " + h(frame))), ", " + h(frame) + ", 70, 0, ptr) = 0");
}

// The messages a window gets as it is made go through DefWindowProc with
// their structures: none of them shows an address.
TEST_F(MessageTraceTest, CreatingAWindowTracesNoAddress) {
    // Starts before CreateWindow, since these messages are sent while that call is still running.
    testing_support::TraceCapture trace;
    HWND made =
        CreateWindow("Test", "", WS_POPUP | WS_VISIBLE, 0, 0, 30, 30, 0, 0, instance, nullptr);
    std::vector<std::string> with_structures;
    for (const std::string& line : trace.lines()) {
        // rfind from position 0 tests for a prefix. The comma after the number keeps 1 from
        // matching 129 or 131, and the cut at the first bracket drops the result.
        for (UINT m : {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_WINDOWPOSCHANGING})
            if (line.rfind("DefWindowProc(" + h(made) + ", " + std::to_string(m) + ", ", 0) == 0)
                with_structures.push_back(line.substr(0, line.find(')') + 1));
    }
    std::string d = "DefWindowProc(" + h(made) + ", ";
    // Compares order and number too: a repeated message would fail as well.
    EXPECT_EQ(with_structures, (std::vector<std::string>{d + "129, 0, ptr)", d + "131, 0, ptr)",
                                                         d + "1, 0, ptr)", d + "70, 0, ptr)"}));
}

} // namespace
} // namespace window_test
