// Dialog boxes nested N deep, each opened from the procedure of the one
// below it, and all ended again: the cost of a level should not grow with
// the number of levels under it.
#include "dialog_test_module.h"
#include "step_host.h"
#include "window/state.h"

#include <windows.h>

#include <benchmark/benchmark.h>

namespace {

HINSTANCE g_module = 0;
int g_depth = 0;
int g_levels = 0;

BOOL CALLBACK NestingProc(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) {
        PostMessage(hwnd, WM_USER, 0, 0);
        return TRUE;
    }
    if (msg != WM_USER)
        return FALSE;
    if (++g_depth < g_levels)
        DialogBox(g_module, MAKEINTRESOURCE(1), hwnd, NestingProc);
    EndDialog(hwnd, g_depth--);
    return TRUE;
}

void BM_NestedDialogs(benchmark::State& state) {
    dialog_test::StepHost host;
    win16::window::Session session(host);
    dialog_test::Template t;
    t.style |= WS_VISIBLE;
    g_module = dialog_test::make_module({{1, t}});
    g_levels = static_cast<int>(state.range(0));
    for (auto _ : state) {
        g_depth = 0;
        benchmark::DoNotOptimize(DialogBox(g_module, MAKEINTRESOURCE(1), 0, NestingProc));
    }
    state.SetItemsProcessed(state.iterations() * g_levels); // levels a second
}

BENCHMARK(BM_NestedDialogs)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
