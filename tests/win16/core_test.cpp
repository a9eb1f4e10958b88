// The layer's plumbing: handle tables, the trace and fault injection.
#include "core/faults.h"
#include "core/handle_table.h"
#include "core/trace.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::TraceCapture;
using namespace win16;

// Checks the handle table, the trace and fault injection directly, with no window or session. The
// trace tests open a capture, let the traced calls close and then read the captured lines, since a
// call's line is complete only when the call ends. A small pair of traced functions, one calling
// the other, plays the part of layer code. The fault list outlives a test, so both fault tests
// finish by replacing theirs, which keeps the failures out of later tests.
TEST(HandleTable, DeadHandlesAreRefusedAfterTheirSlotIsReused) {
    HandleTable<std::string> table;
    uint16_t first = table.add("first");
    ASSERT_NE(first, 0);
    EXPECT_EQ(*table.get(first), "first");
    EXPECT_TRUE(table.remove(first));
    EXPECT_FALSE(table.remove(first));

    uint16_t second = table.add("second");
    EXPECT_NE(second, first); // same slot, new generation
    EXPECT_EQ(table.get(first), nullptr);
    EXPECT_EQ(*table.get(second), "second");
    // Zero is what add gives when it has no handle left, so it must find nothing even while the
    // table has a live entry.
    EXPECT_EQ(table.get(0), nullptr);
    EXPECT_EQ(table.size(), 1u);
}

TEST(HandleTable, FullTableGivesNoHandle) {
    HandleTable<int> table;
    for (size_t i = 0; i < HandleTable<int>::capacity; ++i)
        ASSERT_NE(table.add(static_cast<int>(i)), 0);
    // With capacity entries live, the table must refuse the next one rather than take over a slot
    // still in use.
    EXPECT_EQ(table.add(-1), 0);
}

namespace {

// A traced function of the layer that calls another one, as layer code does.
int Inner(int x) {
    trace::Call call("Inner", x);
    return call.result(x + 1);
}

int Outer(const char* text, int x) {
    trace::Call call("Outer", text, x);
    return call.result(Inner(x) * 2);
}

} // namespace

TEST(Trace, OnlyTheProgramsOwnCallsAreWritten) {
    TraceCapture capture;
    // Inner(20) gives 21, doubled to 42; Inner gets no line because Outer's call is still open.
    // Bytes 0x01 and 0xE9 come out as three octal digits, \001 and \351.
    Outer("a\"b\\c\n\x01\xe9", 20);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{R"(Outer("a\"b\\c\n\001\351", 20) = 42)"});
}

TEST(Trace, CallsBackIntoTheProgramAreTracedInside) {
    TraceCapture capture;
    {
        trace::Call call("DispatchMessage", 7);
        // Without this scope Inner would count as the layer's own call, as it does inside Outer,
        // and leave no line.
        trace::ProgramScope program;
        Inner(1);
    }
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Inner(1) = 2", "DispatchMessage(7)"}));
}

TEST(Trace, SecretsAndSpecialArgumentsAreWrittenSafely) {
    TraceCapture capture;
    char password[21] = "hunter2";
    trace::mark_secret(password, sizeof password);
    {
        trace::Call call("Show", password, static_cast<const char*>(nullptr), trace::Secret{},
                         reinterpret_cast<const char*>(uintptr_t{1007}));
    }
    // The mark belongs to the buffer's address, not its contents: once cleared, the same bytes are
    // written out.
    trace::clear_secret(password, sizeof password);
    { trace::Call call("Show", password); }
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{R"(Show("***", 0, "***", 1007))", R"(Show("hunter2"))"}));
}

TEST(Trace, OutputBuffersAreWrittenAsTheyReadAtTheEnd) {
    TraceCapture capture;
    char buffer[8] = "";
    {
        // The buffer is still empty here. Its text is read when the call closes, so it must
        // outlive the call object.
        trace::Call call("Fill", trace::OutText{buffer});
        std::snprintf(buffer, sizeof buffer, "done");
        call.result(4);
    }
    EXPECT_EQ(capture.lines(), std::vector<std::string>{R"(Fill("done") = 4)"});
}

TEST(Faults, NamesFailEveryCallOrOnlyTheNth) {
    faults::set("SetTimer, WritePrivateProfileString#2");
    EXPECT_TRUE(faults::should_fail("SetTimer"));
    EXPECT_TRUE(faults::should_fail("SetTimer"));
    EXPECT_FALSE(faults::should_fail("WritePrivateProfileString"));
    EXPECT_TRUE(faults::should_fail("WritePrivateProfileString"));
    EXPECT_FALSE(faults::should_fail("WritePrivateProfileString"));
    EXPECT_FALSE(faults::should_fail("GetDC"));
    faults::set("");
    EXPECT_FALSE(faults::should_fail("SetTimer"));
}

TEST(Faults, AMalformedListIsRefusedWithTheReasonAndFailsNothing) {
    struct Case {
        const char* list;
        const char* says;
    };
    // In the fourth case the first entry is well formed, yet SetTimer must not fail either: one
    // bad entry refuses the whole list.
    const Case cases[] = {
        {"LoadString#x", "\"LoadString#x\" needs the number of the call after '#'"},
        {"#", "\"#\" names no call"},
        {"#3", "\"#3\" names no call"},
        {"SetTimer,LoadString#", "\"LoadString#\" needs the number"},
        {"LoadString#0", "from 1 to 9223372036854775807"},
        {"LoadString#-2", "needs the number"},
        {"LoadString#2x", "needs the number"},
        {"LoadString#99999999999999999999999", "needs the number"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(faults::set(c.list, &error)) << c.list;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.list << ": " << error;
        EXPECT_FALSE(faults::should_fail("SetTimer")) << c.list;
        EXPECT_FALSE(faults::should_fail("LoadString")) << c.list;
    }
    std::string error;
    // Spaces and empty entries are skipped, and the largest count is accepted, so SetTimer's first
    // call still succeeds.
    EXPECT_TRUE(faults::set(" SetTimer#9223372036854775807 ,, LoadString ", &error));
    EXPECT_TRUE(faults::should_fail("LoadString"));
    EXPECT_FALSE(faults::should_fail("SetTimer"));
    faults::set("");
}
