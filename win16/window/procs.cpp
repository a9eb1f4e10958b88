// SendMessage, CallWindowProc, and procedures as numbers.
#include "window/procs.h"

#include "core/trace.h"
#include "kernel/module.h"
#include "kernel/procs.h"
#include "window/message_trace.h"
#include "window/state.h"

#include <algorithm>
#include <set>
#include <vector>

namespace win16::window {
namespace {

// Numbers for procedures: 0xFFFF0000 + index. As LONG they are negative, so
// a number cast to a pointer lands far from any code.
constexpr uint32_t token_base = 0xFFFF0000u;

// Entries are only ever appended, so an index, and with it a number already handed out, keeps
// standing for the same procedure.
std::vector<WNDPROC>& tokens() {
    static std::vector<WNDPROC> procs;
    return procs;
}

std::set<WNDPROC>& layer_procs() {
    static std::set<WNDPROC> procs;
    return procs;
}

WNDPROC from_token(uint32_t value) {
    // With two entries, 0xFFFF0001 gives index 1, while 0xFFFF0002 is past the end and gives null.
    if (value < token_base || value - token_base >= tokens().size())
        return nullptr;
    return tokens()[value - token_base];
}

} // namespace

LRESULT call_proc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc)
        return 0;
    // DefWindowProc is recognised by comparison, so it needs no mark; other layer procedures must
    // be marked before they are called here.
    if (proc == DefWindowProc || layer_procs().count(proc))
        return proc(hwnd, message, wParam, lParam);
    // Lives until the return below, so it spans the whole nested call.
    trace::ProgramScope program;
    return proc(hwnd, message, wParam, lParam);
}

LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = state().tree.find(hwnd);
    if (!w)
        return 0;
    // The procedure is read before the call and w is not touched afterwards, so the handler may
    // destroy its own window.
    return call_proc(w->proc, hwnd, message, wParam, lParam);
}

void mark_layer_proc(WNDPROC proc) {
    layer_procs().insert(proc);
}

LONG proc_to_long(WNDPROC proc) {
    if (!proc)
        return 0;
    auto& list = tokens();
    // Searching first gives a procedure the same number each time: the first one registered gets
    // 0xFFFF0000, which is -65536 as LONG.
    auto it = std::find(list.begin(), list.end(), proc);
    if (it == list.end()) {
        list.push_back(proc);
        // push_back can invalidate iterators, so it is taken afresh.
        it = list.end() - 1;
    }
    return static_cast<LONG>(token_base + static_cast<uint32_t>(it - list.begin()));
}

WNDPROC proc_from_long(LONG value, HINSTANCE module) {
    auto bits = static_cast<uint32_t>(value);
    if (WNDPROC proc = from_token(bits))
        return proc;
    const Module* m = find_module(module);
    if (!m)
        return nullptr;
    for (size_t i = 0; i < m->definition->export_count; ++i) {
        FARPROC proc = m->definition->exports[i].proc;
        // Only the low halves can be compared, but the export's full pointer is returned.
        if (proc && static_cast<uint32_t>(reinterpret_cast<uintptr_t>(proc)) == bits)
            return reinterpret_cast<WNDPROC>(proc);
    }
    return nullptr;
}

WNDPROC proc_from_pointer(WNDPROC proc) {
    auto value = reinterpret_cast<uintptr_t>(proc);
    uint64_t high = static_cast<uint64_t>(value) >> 32;
    // A 32-bit number widened to a pointer has a high half of zeros or, when sign-extended, of
    // ones: -65536 becomes 0xFFFFFFFFFFFF0000. Other high halves mean a real pointer.
    if (high == 0 || high == 0xFFFFFFFFu)
        if (WNDPROC token = from_token(static_cast<uint32_t>(value)))
            return token;
    return proc;
}

} // namespace win16::window

using namespace win16;
using namespace win16::window;

LRESULT WINAPI SendMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    trace::Call call("SendMessage", hwnd, uMsg, wParam, traced_lparam(hwnd, uMsg, lParam));
    return call.result(send(hwnd, uMsg, wParam, lParam));
}

LRESULT WINAPI CallWindowProc(WNDPROC lpPrevWndFunc, HWND hwnd, UINT message, WPARAM wParam,
                              LPARAM lParam) {
    WNDPROC proc = proc_from_pointer(lpPrevWndFunc);
    trace::Call call("CallWindowProc", trace::Raw{proc_name(reinterpret_cast<FARPROC>(proc))}, hwnd,
                     message, wParam, traced_lparam(hwnd, message, lParam));
    // The procedure need not be the window's own, so the window is checked separately; without it
    // nothing is called.
    if (!state().tree.find(hwnd))
        return call.result(LRESULT{0});
    return call.result(call_proc(proc, hwnd, message, wParam, lParam));
}
