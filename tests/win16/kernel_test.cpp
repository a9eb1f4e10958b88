// KERNEL without the window system: procedure instances, GetProcAddress,
// local memory and the calendar clock.
#include "core/faults.h"
#include "kernel/clock.h"
#include "kernel/module.h"
#include "kernel/procs.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

using testing_support::TraceCapture;

namespace {

// Just its address matters here; the tests do not call it.
LRESULT ExportedProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

// The table has the name in capitals, while the lookup below asks for "ExportedProc".
const win16::ExportEntry test_exports[] = {
    {"EXPORTEDPROC", reinterpret_cast<FARPROC>(&ExportedProc)},
};
const win16::ModuleDefinition test_module = {"TESTMOD", "a test module", test_exports, 1};

} // namespace

TEST(Kernel, GetProcAddressFindsExportsByNameWithoutRegardToCase) {
    HINSTANCE instance = win16::load_module(test_module, {});
    EXPECT_EQ(GetProcAddress(instance, "ExportedProc"), reinterpret_cast<FARPROC>(&ExportedProc));
    EXPECT_EQ(GetProcAddress(instance, "Missing"), nullptr);
    // There is no Pen Windows: its module handle is 0, and nothing is found in it.
    EXPECT_EQ(GetSystemMetrics(SM_PENWINDOWS), 0);
    // With the metric at 0 this is a lookup in instance 0, which has to give a null pointer like
    // an unknown name does.
    EXPECT_EQ(
        GetProcAddress(static_cast<HINSTANCE>(GetSystemMetrics(SM_PENWINDOWS)), "RegisterPenApp"),
        nullptr);
}

TEST(Kernel, ProcInstancesAreCountedAndTracedByExportName) {
    HINSTANCE instance = win16::load_module(test_module, {});
    TraceCapture capture;
    FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(&ExportedProc), instance);
    // No thunk is made: the instance is the procedure's own address, so what tells whether it was
    // freed is the live count.
    EXPECT_EQ(proc, reinterpret_cast<FARPROC>(&ExportedProc));
    EXPECT_EQ(win16::live_proc_instances(), 1);
    FreeProcInstance(proc);
    EXPECT_EQ(win16::live_proc_instances(), 0);
    // The trace names the procedure by its export entry instead of its address, which would differ
    // between builds. Reading the live count adds no line.
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"MakeProcInstance(EXPORTEDPROC, " +
                                            std::to_string(instance) + ") = EXPORTEDPROC",
                                        "FreeProcInstance(EXPORTEDPROC)"}));

    // Without a "#" number the fault stays on for each call until it is set again.
    win16::faults::set("MakeProcInstance");
    EXPECT_EQ(MakeProcInstance(reinterpret_cast<FARPROC>(&ExportedProc), instance), nullptr);
    EXPECT_EQ(MakeProcInstance(nullptr, instance), nullptr);
}

TEST(Kernel, LocalMemoryIsZeroedLockedAndFreed) {
    // LPTR asks for fixed memory filled with zeros, which the count of 300 zero bytes checks
    // before the block is overwritten.
    HLOCAL block = LocalAlloc(LPTR, 300);
    ASSERT_NE(block, 0);
    auto* bytes = static_cast<uint8_t*>(LocalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::count(bytes, bytes + 300, 0), 300);
    std::memset(bytes, 0xAB, 300);
    // FALSE is the good result: the lock count has come down to zero.
    EXPECT_FALSE(LocalUnlock(block));
    // LocalFree gives 0 on success and the handle itself on failure, which is how the second free
    // below is recognised.
    EXPECT_EQ(LocalFree(block), 0);
    EXPECT_EQ(LocalLock(block), nullptr); // the handle is dead
    EXPECT_EQ(LocalFree(block), block);   // and cannot be freed twice

    win16::faults::set("LocalAlloc");
    EXPECT_EQ(LocalAlloc(LPTR, 10), 0);
}

TEST(Kernel, CalendarTimeComesFromTheLayersClock) {
    // A fixed source takes the real time out of the test.
    win16::set_calendar_source([] { return 1700000000LL; });
    EXPECT_EQ(GetCalendarTime(), 1700000000);
}
