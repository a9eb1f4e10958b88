// A small window on the real headless host, driven by a script that moves,
// clicks and types, with its timer running on the host's virtual clock.
#include "window_fixture.h"

#include "host/headless/headless_host.h"
#include "host/headless/script.h"

namespace window_test {
namespace {

// The record the window procedure fills for the checks after the loop: mouse messages in order of
// arrival, typed characters joined, timer ticks counted.
struct ScriptedRun {
    std::vector<Seen> input;
    std::string typed;
    int ticks = 0;
};
// A window procedure gets no argument for test data, so it reaches the record through this
// pointer. It aims at a local of the test, which sets it before the window exists and clears it at
// the end.
ScriptedRun* g_run = nullptr;

LRESULT CALLBACK ScriptedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_TIMER: ++g_run->ticks; return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: g_run->input.push_back({hwnd, msg, wParam, lParam}); return 0;
    case WM_CHAR: g_run->typed += static_cast<char>(wParam); return 0;
    case WM_KEYDOWN:
        // Escape ends the run: DestroyWindow sends WM_DESTROY, which posts the quit message, and
        // the loop stops with code 5 in msg.wParam.
        if (wParam == VK_ESCAPE)
            DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY: PostQuitMessage(5); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

TEST(WindowHeadless, AScriptMovesClicksAndTypesIntoAWindow) {
    const char* text = "wait 500\n"
                       "move 30 40\n"
                       "click\n"
                       "type hi!\n"
                       "wait 500\n"
                       "key Escape\n";
    win16::HeadlessHost host({200, 150}, win16::parse_script(text, "test.script", {200, 150}),
                             1000000);
    win16::window::Session session(host);
    ScriptedRun run;
    g_run = &run;
    HINSTANCE instance = testing_support::program_instance();
    WNDCLASS wc{};
    wc.lpfnWndProc = ScriptedProc;
    wc.hInstance = instance;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "Scripted";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND hwnd = CreateWindow("Scripted", "", WS_POPUP | WS_VISIBLE, 20, 20, 100, 100, 0, 0,
                             instance, nullptr);
    ASSERT_NE(hwnd, 0);
    SetTimer(hwnd, 1, 25, nullptr);

    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(msg.wParam, 5);
    // The script moves in screen coordinates; for a borderless popup at (20, 20), (30, 40) is the
    // client point (10, 20).
    expect_messages(run.input, {
                                   {WM_MOUSEMOVE, 0, MAKELPARAM(10, 20)},
                                   {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20)},
                                   {WM_LBUTTONUP, 0, MAKELPARAM(10, 20)},
                               });
    EXPECT_EQ(run.typed, "hi!");
    // A second of virtual time at 25 ms, give or take the tick in progress.
    EXPECT_GE(run.ticks, 39);
    // 1000 ms / 25 ms gives 40 ticks at most.
    EXPECT_LE(run.ticks, 40);
    // The two waits of 500 ms make up the whole second: moving, clicking and typing take no
    // virtual time.
    EXPECT_EQ(host.now_ms(), 1000u);
    EXPECT_GT(host.presented_rects(), 0u);
    g_run = nullptr;
}

} // namespace
} // namespace window_test
