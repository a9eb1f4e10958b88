// Shared by the EDIT tests: a headless host with the test's script, a
// session with the EDIT class, a white parent window that records the
// notifications its edits send, and a runner for message tables.
#pragma once

#include "controls/edit.h"
#include "controls/edit_view.h"
#include "gdi/fonts.h"
#include "gdi/surface.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "support/test_support.h"
#include "window/state.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace edit_test {

// One WM_COMMAND that reached the parent, with the edit's text at that moment.
struct Note {
    HWND edit;
    WORD id;
    WORD code;
    std::string text;
};

inline std::vector<Note>& notes() {
    static std::vector<Note> log;
    return log;
}

// Runs in the parent after a notification was noted, when set.
inline std::function<void(const Note&)>& on_note() {
    static std::function<void(const Note&)> f;
    return f;
}

inline LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        auto edit = static_cast<HWND>(LOWORD(lParam));
        char text[128] = "";
        SendMessage(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        notes().push_back({edit, wParam, HIWORD(lParam), text});
        if (on_note())
            on_note()(notes().back());
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The notification codes noted since the last call.
inline std::vector<WORD> take_codes() {
    std::vector<WORD> codes;
    for (const Note& n : notes())
        codes.push_back(n.code);
    notes().clear();
    return codes;
}

inline std::string text_of(HWND edit) {
    std::string text(40000, '\0');
    auto n = SendMessage(edit, WM_GETTEXT, 40000, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return text;
}

inline LONG selection_of(HWND edit) {
    return SendMessage(edit, EM_GETSEL, 0, 0);
}

// The dialogs' font: 8-point MS Sans Serif.
inline HFONT dialog_font() {
    return CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                      VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
}

inline int text_width(HFONT font, std::string_view text) {
    return win16::gdi::text_extent(font, text).width;
}

constexpr int screen_width = 320;
constexpr int screen_height = 200;

class EditTest : public ::testing::Test {
  protected:
    ~EditTest() override {
        on_note() = {};
        session.reset();
        host.reset();
    }

    // The host takes its whole script now, starting a millisecond later so
    // that setting up takes none of it: each next_group() waits for the
    // events of the next time the script names, and takes them all.
    void start(const std::string& script = "") {
        win16::Size size{screen_width, screen_height};
        std::string timed = script.empty() ? script : "wait 1\n" + script;
        host = std::make_unique<win16::HeadlessHost>(
            size, win16::parse_script(timed, "edit test", size), 0);
        session = std::make_unique<win16::window::Session>(*host);
        win16::controls::register_edit_class();
        instance = testing_support::program_instance();
        WNDCLASS wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = instance;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "EditParent";
        RegisterClass(&wc);
        parent = CreateWindow("EditParent", "", WS_POPUP | WS_VISIBLE, 0, 0, screen_width,
                              screen_height, 0, 0, instance, nullptr);
        pump();
        notes().clear();
    }

    HWND edit(WORD id, DWORD style, int x, int y, int cx, int cy, const char* text = "") {
        HWND h = CreateWindow("EDIT", text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                              static_cast<HMENU>(id), instance, nullptr);
        pump();
        return h;
    }

    void pump() {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    // Blocks until the script's next events come, then takes everything.
    void next_group() {
        pump();
        MSG msg;
        ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        pump();
    }

    uint32_t pixel(int x, int y) const { return host->screen().pixel(x, y); }

    // The client area of an edit on the screen.
    win16::Rect client_of(HWND edit) const {
        RECT rc;
        GetClientRect(edit, &rc);
        POINT p{0, 0};
        ClientToScreen(edit, &p);
        return {p.x, p.y, p.x + rc.right, p.y + rc.bottom};
    }

    std::unique_ptr<win16::HeadlessHost> host;
    std::unique_ptr<win16::window::Session> session;
    HINSTANCE instance = 0;
    HWND parent = 0;
};

// One message to an edit and what must come of it. text, when set, is
// lParam (WM_SETTEXT, EM_REPLACESEL); WM_GETTEXT gets a buffer of wParam
// bytes, and after is then what the buffer holds, else the edit's text.
struct Row {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    const char* text;
    LRESULT result;
    std::vector<WORD> codes;
    std::string after;
};

inline void run_table(HWND edit, const std::vector<Row>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        notes().clear();
        std::string buffer(256, '#');
        LPARAM l = r.text ? reinterpret_cast<LPARAM>(r.text) : r.lParam;
        if (r.msg == WM_GETTEXT)
            l = reinterpret_cast<LPARAM>(buffer.data());
        LRESULT result = SendMessage(edit, r.msg, r.wParam, l);
        std::string after = text_of(edit);
        if (r.msg == WM_GETTEXT)
            after = r.wParam ? std::string(buffer.c_str()) : buffer.substr(0, 1);
        std::vector<WORD> codes = take_codes();
        EXPECT_EQ(result, r.result) << "row " << i;
        EXPECT_EQ(codes, r.codes) << "row " << i;
        EXPECT_EQ(after, r.after) << "row " << i;
    }
}

constexpr WORD U = EN_UPDATE;
constexpr WORD C = EN_CHANGE;

} // namespace edit_test
