// The message queue and loop: posted against sent messages, WM_PAINT and
// WM_TIMER only when nothing else waits, timers at their beat and never
// piled up, WM_QUIT, presentation before blocking, nested loops.
#include "window_fixture.h"

#include "core/faults.h"
#include "window/queue.h"

namespace window_test {
namespace {

// The tests fill the queue, move the host's virtual clock, and check which message comes out next
// and when. Setting the clock by hand makes timers due without waiting, while GetMessage moves it
// on by itself when it has to wait. Tests that care about time install a recording handler first,
// then read back the WM_TIMER entries. Nested loops are run from inside a handler, as a dialog
// would run them.
class QueueTest : public WindowTest {
  protected:
    void SetUp() override {
        hwnd = popup(0, 0, 50, 50);
        pump(); // the first paint
        seen().clear();
    }

    // Runs the program's loop until the clock reaches end_ms.
    void run_until(uint64_t end_ms) {
        MSG msg;
        // The clock is checked before GetMessage, which would otherwise wait for one more message
        // beyond the end. A message that brings the clock exactly to end_ms is still dispatched,
        // so a beat at 1000 counts in a run until 1000.
        while (host.now < end_ms && GetMessage(&msg, 0, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    std::vector<uint64_t> timer_times() {
        std::vector<uint64_t> times;
        for (const auto& [at, msg] : timeline)
            if (msg == WM_TIMER)
                times.push_back(at);
        return times;
    }

    // Records the clock at every message.
    void time_messages() {
        handler() = [this](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // The time is noted before on_timer runs, because that callback may move the clock. An
            // empty on_timer is skipped.
            timeline.emplace_back(host.now, msg);
            if (msg == WM_TIMER && on_timer)
                on_timer();
            return std::nullopt;
        };
    }

    HWND hwnd = 0;
    std::vector<std::pair<uint64_t, UINT>> timeline;
    std::function<void()> on_timer;
};

TEST_F(QueueTest, SentMessagesRunAtOncePostedOnesInOrderThroughTheLoop) {
    handler() = [this](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_USER + 1) {
            SendMessage(h, WM_USER + 3, 0, 0); // runs inside this one
            PostMessage(h, WM_USER + 4, 0, 0); // after what is already posted
        }
        return std::nullopt;
    };
    PostMessage(hwnd, WM_USER + 1, 10, 20);
    PostMessage(hwnd, WM_USER + 2, 0, 0);
    // A sent message goes straight to the window procedure, so it is recorded while both posted
    // ones still wait.
    SendMessage(hwnd, WM_USER + 5, 0, 0);
    expect_messages(seen(), {{WM_USER + 5}});
    pump();
    // The record was not cleared, so WM_USER + 5 still leads. Message 3 is sent from inside 1 and
    // runs before 2, while 4 is posted from there and lines up behind 2.
    expect_messages(seen(), {
                                {WM_USER + 5},
                                {WM_USER + 1, 10, 20},
                                {WM_USER + 3},
                                {WM_USER + 2},
                                {WM_USER + 4},
                            });
}

TEST_F(QueueTest, PaintAndTimerWaitUntilNothingElseIsWaiting) {
    SetTimer(hwnd, 1, 10, nullptr);
    host.now = 10; // the timer is due
    InvalidateRect(hwnd, nullptr, FALSE);
    PostMessage(hwnd, WM_USER, 0, 0);
    host.move(5, 5);
    std::vector<UINT> order;
    MSG msg;
    // All four are ready at once, so the order shows rank and not arrival: posted, input, paint,
    // timer. The timer was due first and still comes last.
    for (int i = 0; i < 4 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i) {
        order.push_back(msg.message);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}));
}

TEST_F(QueueTest, PaintStaysUntilTheWindowIsValidated) {
    bool validate = false;
    handler() = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Without BeginPaint or the default handling nothing validates the window. WM_PAINT is
        // made from the update region, so even PM_REMOVE does not get rid of it.
        if (msg == WM_PAINT && !validate)
            return 0; // leaves the update region as it is
        (void)h;
        return std::nullopt;
    };
    InvalidateRect(hwnd, nullptr, TRUE);
    MSG msg;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, WM_PAINT);
        DispatchMessage(&msg);
    }
    validate = true;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    DispatchMessage(&msg);
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, QuitComesAfterThePostedMessagesAndEndsGetMessage) {
    PostMessage(hwnd, WM_USER, 0, 0);
    PostQuitMessage(7);
    MSG msg;
    EXPECT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    // GetMessage returns false for WM_QUIT but still fills in the message, which is where the exit
    // code is read.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7);
    EXPECT_EQ(msg.hwnd, 0);
}

TEST_F(QueueTest, PeekWithoutRemoveLeavesTheMessageAndFiltersApply) {
    HWND other = popup(60, 0, 20, 20);
    pump();
    PostMessage(other, WM_USER + 1, 0, 0);
    PostMessage(hwnd, WM_USER + 2, 0, 0);
    MSG msg;
    // The window filter passes over the older message for the other window. As this one is only
    // looked at, the next call can still take it by its number, and the older one remains for
    // GetMessage.
    ASSERT_TRUE(PeekMessage(&msg, hwnd, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, hwnd);
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(QueueTest, A25MsTimerGives40MessagesInAVirtualSecond) {
    time_messages();
    // Handlers that take some time do not slow the beat.
    on_timer = [this] { host.now += 7; };
    ASSERT_EQ(SetTimer(hwnd, 200, 25, nullptr), 200);
    run_until(1000);
    std::vector<uint64_t> times = timer_times();
    // 1000 / 25 = 40, with the last beat exactly at the end of the run.
    ASSERT_EQ(times.size(), 40u);
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_EQ(times[i], 25 * (i + 1));
}

TEST_F(QueueTest, TimerMessagesDoNotPileUpBehindALongHandler) {
    time_messages();
    bool first = true;
    on_timer = [&] {
        if (first)
            host.now += 200; // eight beats go by inside the handler
        first = false;
    };
    SetTimer(hwnd, 1, 25, nullptr);
    run_until(300);
    // One message for all that was missed, then the beat again.
    EXPECT_EQ(timer_times(), (std::vector<uint64_t>{25, 225, 250, 275, 300}));
}

TEST_F(QueueTest, KilledTimersStopAndFailedOnesNeverStart) {
    time_messages();
    SetTimer(hwnd, 1, 10, nullptr);
    run_until(30);
    EXPECT_TRUE(KillTimer(hwnd, 1));
    // The timer is gone after the first call, so the second has nothing to kill and reports
    // failure.
    EXPECT_FALSE(KillTimer(hwnd, 1));
    timeline.clear();
    PostMessage(hwnd, WM_USER, 0, 0);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    // Ten periods pass, so a timer still alive would surely be due.
    host.now += 100;
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));

    win16::faults::set("SetTimer");
    EXPECT_EQ(SetTimer(hwnd, 2, 10, nullptr), 0);
    win16::faults::set("");
    host.now += 100;
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

std::vector<std::pair<UINT, UINT>> g_timer_calls;

void CALLBACK TimerCallback(HWND hwnd, UINT msg, UINT id, DWORD) {
    g_timer_calls.emplace_back(msg, id);
    EXPECT_EQ(hwnd, 0);
}

TEST_F(QueueTest, ATimerWithAProcedureCallsItFromDispatchMessage) {
    g_timer_calls.clear();
    // With no window the requested id is not used: the system picks one and returns it, so later
    // checks must go by the returned value.
    UINT id = SetTimer(0, 0, 10, TimerCallback);
    ASSERT_NE(id, 0);
    host.now = 10;
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(TimerCallback));
    DispatchMessage(&msg);
    EXPECT_EQ(g_timer_calls, (std::vector<std::pair<UINT, UINT>>{{WM_TIMER, id}}));

    // A WM_TIMER whose lParam is no timer's procedure calls nothing.
    msg.lParam = reinterpret_cast<LPARAM>(&g_timer_calls);
    DispatchMessage(&msg);
    EXPECT_EQ(g_timer_calls.size(), 1u);
}

TEST_F(QueueTest, GetMessageShowsWhatChangedBeforeItWaits) {
    HDC dc = GetDC(hwnd);
    RECT rc{0, 0, 10, 10};
    FillRect(dc, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ReleaseDC(hwnd, dc);
    // Clears what was recorded up to now, so that the journal holds only what the GetMessage below
    // does.
    host.journal.clear();
    host.presented.clear();
    SetTimer(hwnd, 1, 25, nullptr);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    // It polled, found nothing, presented, then waited for the timer.
    EXPECT_EQ(host.journal, (std::vector<std::string>{"wait", "present", "wait"}));
    ASSERT_EQ(host.presented.size(), 1u);
    Rect painted{0, 0, 10, 10};
    bool covered = false;
    for (const Rect& r : host.presented[0])
        covered = covered || r.intersect(painted) == painted;
    EXPECT_TRUE(covered);
    // Nothing changed since: nothing more to present.
    host.journal.clear();
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(host.journal, (std::vector<std::string>{"wait", "wait"}));
}

TEST_F(QueueTest, ANestedLoopKeepsEveryWindowsMessagesMoving) {
    HWND other = popup(60, 0, 20, 20);
    pump();
    int ticks = 0;
    bool idle_seen = false;
    handler() = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_TIMER && h == other)
            ++ticks;
        if (msg == WM_USER && h == hwnd) {
            win16::window::ModalLoop loop;
            // The loop runs inside the handler of one window while the ticks go to another, so it
            // can only finish if it dispatches for all windows. Three beats of 25 ms put the clock
            // at 75.
            loop.done = [&] { return ticks == 3; };
            loop.idle = [&] { idle_seen = true; };
            EXPECT_TRUE(win16::window::run_modal_loop(loop));
        }
        return std::nullopt;
    };
    SetTimer(other, 5, 25, nullptr);
    // A sent message returns only after its handler does, so the nested loop has ended by the next
    // line.
    SendMessage(hwnd, WM_USER, 0, 0);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(host.now, 75u);
    EXPECT_TRUE(idle_seen);
}

TEST_F(QueueTest, AQuitInANestedLoopEndsItAndTheOuterLoop) {
    bool nested_result = true;
    handler() = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_USER) {
            PostQuitMessage(3);
            // This loop has no condition for being done, so only the quit can end it, and false
            // tells the caller so.
            nested_result = win16::window::run_modal_loop({});
        }
        return std::nullopt;
    };
    PostMessage(hwnd, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    DispatchMessage(&msg);
    EXPECT_FALSE(nested_result);
    // The nested loop must hand the quit on and not use it up: the outer loop still gets it, with
    // the same exit code.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.wParam, 3);
}

} // namespace
} // namespace window_test
