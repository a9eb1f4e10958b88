// Message-filter hooks: installing, chaining with DefHookProc, removing,
// and what the dialog loops pass them.
#include "controls/button.h"
#include "dialog_fixture.h"
#include "hooks/msg_filter.h"

namespace dialog_test {
namespace {

// Three hooks that record their calls and pass each message on.
std::vector<std::string>& calls() {
    static std::vector<std::string> log;
    return log;
}
HHOOK previous[3];
LRESULT answer[3];

template <int N> LRESULT CALLBACK Hook(INT code, WPARAM wParam, LPARAM lParam) {
    calls().push_back("hook" + std::to_string(N) + " " + std::to_string(code));
    if (answer[N])
        return answer[N];
    return DefHookProc(code, wParam, lParam, &previous[N]);
}

class HookTest : public DialogTest {
  protected:
    HookTest() {
        calls().clear();
        for (int i = 0; i < 3; ++i)
            previous[i] = 0, answer[i] = 0;
    }
    ~HookTest() override {
        UnhookWindowsHook(WH_MSGFILTER, Hook<0>);
        UnhookWindowsHook(WH_MSGFILTER, Hook<1>);
        UnhookWindowsHook(WH_MSGFILTER, Hook<2>);
    }
};

TEST_F(HookTest, TheNewestHookRunsFirstAndDefHookProcPassesTheMessageOn) {
    previous[0] = SetWindowsHook(WH_MSGFILTER, Hook<0>);
    previous[1] = SetWindowsHook(WH_MSGFILTER, Hook<1>);
    previous[2] = SetWindowsHook(WH_MSGFILTER, Hook<2>);
    EXPECT_EQ(previous[0], 0u);
    EXPECT_NE(previous[1], 0u);
    EXPECT_NE(previous[2], previous[1]);

    MSG msg{};
    EXPECT_EQ(win16::hooks::call_msg_filter(MSGF_DIALOGBOX, msg), 0);
    EXPECT_EQ(calls(), (std::vector<std::string>{"hook2 0", "hook1 0", "hook0 0"}));

    // A non-zero answer ends the chain there.
    calls().clear();
    answer[1] = 1;
    EXPECT_EQ(win16::hooks::call_msg_filter(MSGF_MENU, msg), 1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"hook2 2", "hook1 2"}));

    // Removing a hook in the middle: the one above it now ends the chain,
    // since what it holds stands for a hook that is gone.
    calls().clear();
    answer[1] = 0;
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, Hook<1>));
    EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, Hook<1>));
    EXPECT_EQ(win16::hooks::call_msg_filter(MSGF_DIALOGBOX, msg), 0);
    EXPECT_EQ(calls(), (std::vector<std::string>{"hook2 0"}));

    HHOOK none = 0;
    EXPECT_EQ(DefHookProc(0, 0, 0, &none), 0);
    EXPECT_EQ(DefHookProc(0, 0, 0, nullptr), 0);
    EXPECT_EQ(SetWindowsHook(WH_MSGFILTER + 5, Hook<0>), 0u); // only message filters
    EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER + 5, Hook<2>));
}

// The messages a hook is shown, and F1 key-downs taken away.
std::vector<std::string>& filtered() {
    static std::vector<std::string> log;
    return log;
}
HHOOK f1_previous;

LRESULT CALLBACK F1Hook(INT code, WPARAM wParam, LPARAM lParam) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code >= 0 && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) {
        filtered().push_back(std::to_string(code) + " " + std::to_string(msg->message) + " " +
                             std::to_string(msg->wParam));
        GetFocus(); // a call of the program's own, for the trace
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1)
            return 1;
    }
    return DefHookProc(code, wParam, lParam, &f1_previous);
}

TEST_F(HookTest, DialogLoopsShowEveryMessageFirstAndDropWhatTheHookTakes) {
    filtered().clear();
    f1_previous = SetWindowsHook(WH_MSGFILTER, F1Hook);
    Template t;
    t.style |= WS_VISIBLE;
    t.items = {{"TEDIT", "", WS_TABSTOP, 5, 5, 40, 12, 1}};
    HINSTANCE module = make_module({{1, t}});
    HWND edit = 0;
    handler() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<BOOL> {
        if (m == WM_INITDIALOG)
            edit = GetDlgItem(h, 1);
        return std::nullopt;
    };
    testing_support::TraceCapture trace;
    host.then([&] {
        host.key(VK_F1);
        host.key(VK_F2);
        host.key(VK_F1, HostEvent::Alt);
    });
    host.then([&] { host.key(VK_RETURN); });
    EXPECT_EQ(run(module, 1), IDOK);
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, F1Hook));

    EXPECT_EQ(filtered(),
              (std::vector<std::string>{"0 256 112", "0 256 113", "0 260 112", "0 256 13"}));
    // The F1 key-down never reached the edit; the others did.
    expect_rows({WM_KEYDOWN, WM_SYSKEYDOWN}, {{1, WM_KEYDOWN, VK_F2}, {1, WM_SYSKEYDOWN, VK_F1}},
                {1});
    // The hook ran as the program: its own calls are in the trace.
    EXPECT_NE(std::find(trace.lines().begin(), trace.lines().end(),
                        "GetFocus() = " + std::to_string(edit)),
              trace.lines().end());
}

TEST_F(HookTest, MessageBoxesPassTheirMessagesToTheHooksToo) {
    filtered().clear();
    f1_previous = SetWindowsHook(WH_MSGFILTER, F1Hook);
    win16::controls::register_button_class();
    host.then([&] { host.key(VK_F1); });
    host.then([&] { host.key(VK_RETURN); });
    EXPECT_EQ(MessageBox(0, "Text", "Caption", MB_OK), IDOK);
    UnhookWindowsHook(WH_MSGFILTER, F1Hook);
    EXPECT_EQ(filtered(), (std::vector<std::string>{"0 256 112", "0 256 13"}));
}

} // namespace
} // namespace dialog_test
