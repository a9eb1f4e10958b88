// Procedure instances and GetProcAddress.
//
// On Windows 3.1 a procedure instance is a thunk that loads the module's
// data segment before the callback runs. Here every callback already sees
// the module's data, so the instance is the procedure itself; the layer
// counts the instances made so that one freed twice is noticed.
#include "kernel/procs.h"
#include "core/faults.h"
#include "core/trace.h"
#include "kernel/module.h"

#include <map>

namespace win16 {
namespace {

std::map<FARPROC, int>& live_instances() {
    static std::map<FARPROC, int> instances;
    return instances;
}

} // namespace

std::string proc_name(FARPROC proc) {
    if (!proc)
        return "0";
    const char* name = export_name(proc);
    return name ? name : "ptr";
}

int live_proc_instances() {
    int total = 0;
    for (auto& [proc, count] : live_instances())
        total += count;
    return total;
}

} // namespace win16

using namespace win16;

FARPROC WINAPI MakeProcInstance(FARPROC lpProc, HINSTANCE hInstance) {
    trace::Call call("MakeProcInstance", trace::Raw{proc_name(lpProc)}, hInstance);
    if (!lpProc || !find_module(hInstance) || faults::should_fail("MakeProcInstance")) {
        call.result(trace::Raw{"0"});
        return nullptr;
    }
    ++live_instances()[lpProc];
    call.result(trace::Raw{proc_name(lpProc)});
    return lpProc;
}

void WINAPI FreeProcInstance(FARPROC lpProc) {
    trace::Call call("FreeProcInstance", trace::Raw{proc_name(lpProc)});
    auto it = live_instances().find(lpProc);
    if (it != live_instances().end() && --it->second == 0)
        live_instances().erase(it);
}

FARPROC WINAPI GetProcAddress(HINSTANCE hModule, LPCSTR lpszProcName) {
    trace::Call call("GetProcAddress", hModule, lpszProcName);
    const Module* module = find_module(hModule);
    FARPROC proc = module && lpszProcName && !IS_INTRESOURCE(lpszProcName)
                       ? find_export(*module, lpszProcName)
                       : nullptr;
    call.result(trace::Raw{proc_name(proc)});
    return proc;
}
