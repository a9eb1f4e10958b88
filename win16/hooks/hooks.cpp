// SetWindowsHook, DefHookProc, UnhookWindowsHook, and the layer's way into
// the chain.
//
// What the program may rely on:
// - WH_MSGFILTER hooks only; SetWindowsHook with another kind, or without a
//   procedure, installs nothing and returns 0.
// - The newest hook is called first, with the filter code, wParam 0 and
//   lParam a pointer to the MSG, which it may change. It passes the message
//   on with DefHookProc(code, wParam, lParam, &previous), previous being
//   what SetWindowsHook returned for it; a non-zero result makes the loop
//   drop the message.
// - Filter codes: MSGF_DIALOGBOX for dialog boxes and message boxes,
//   MSGF_MENU for the system menu, MSGF_MOVE while a window is moved.
// - DefHookProc returns 0 when previous is 0 or stands for a hook that has
//   been removed since: the chain ends there.
// - Hooks may be installed and removed while a hook runs.
#include "core/trace.h"
#include "hooks/hook_chain.h"
#include "hooks/msg_filter.h"
#include "kernel/procs.h"
#include "window/message_trace.h"

#include <string>

namespace win16::hooks {
namespace {

struct Hooks {
    HookChain chain;
    const MSG* filtering = nullptr; // the message the chain is called for now
};

Hooks& registry() {
    static Hooks h;
    return h;
}

LRESULT run_hook(HOOKPROC proc, int code, WPARAM wParam, LPARAM lParam) {
    trace::ProgramScope program;
    return proc(static_cast<INT>(code), wParam, lParam);
}

std::string proc_text(HOOKPROC proc) {
    return proc_name(reinterpret_cast<FARPROC>(proc));
}

// The MSG that lParam points at, when it is the one the layer handed out;
// anything else is only a number.
std::string lparam_text(LPARAM lParam) {
    const MSG* m = registry().filtering;
    if (!m || lParam != reinterpret_cast<LPARAM>(m))
        return std::to_string(static_cast<long long>(lParam));
    return window::msg_text(m);
}

} // namespace

LRESULT call_msg_filter(int code, MSG& msg) {
    HOOKPROC head = registry().chain.head();
    if (!head)
        return 0;
    const MSG* outer = registry().filtering;
    registry().filtering = &msg;
    LRESULT result = run_hook(head, code, 0, reinterpret_cast<LPARAM>(&msg));
    registry().filtering = outer;
    return result;
}

} // namespace win16::hooks

using namespace win16;
using namespace win16::hooks;

HHOOK WINAPI SetWindowsHook(INT idHook, HOOKPROC hkprc) {
    trace::Call call("SetWindowsHook", idHook, trace::Raw{proc_text(hkprc)});
    if (idHook != WH_MSGFILTER || !hkprc)
        return call.result(HHOOK{0});
    return call.result(HHOOK{registry().chain.install(hkprc)});
}

LRESULT WINAPI DefHookProc(INT code, WPARAM wParam, LPARAM lParam, HHOOK FAR* lphhook) {
    trace::Call call("DefHookProc", code, wParam, trace::Raw{lparam_text(lParam)},
                     trace::Raw{lphhook ? std::to_string(*lphhook) : "0"});
    HOOKPROC next = lphhook ? registry().chain.find(*lphhook) : nullptr;
    if (!next)
        return call.result(LRESULT{0});
    return call.result(run_hook(next, code, wParam, lParam));
}

BOOL WINAPI UnhookWindowsHook(INT idHook, HOOKPROC hkprc) {
    trace::Call call("UnhookWindowsHook", idHook, trace::Raw{proc_text(hkprc)});
    if (idHook != WH_MSGFILTER)
        return call.result(BOOL{FALSE});
    return call.result(BOOL{registry().chain.remove(hkprc)});
}
