// Local memory: blocks of the module's heap, by handle.
#include "core/faults.h"
#include "core/handle_table.h"
#include "core/trace.h"

#include <windows.h>

#include <memory>

namespace {

// The bytes have an allocation of their own, so the address that LocalLock gives stays the same
// for as long as the block exists.
struct LocalBlock {
    std::unique_ptr<uint8_t[]> bytes;
    int locks = 0;
};

win16::HandleTable<LocalBlock>& blocks() {
    static win16::HandleTable<LocalBlock> table;
    return table;
}

} // namespace

using namespace win16;

HLOCAL WINAPI LocalAlloc(UINT fuFlags, UINT fuBytes) {
    trace::Call call("LocalAlloc", fuFlags, fuBytes);
    if (faults::should_fail("LocalAlloc"))
        return call.result(HLOCAL{0});
    LocalBlock block;
    // A request for 0 bytes still gets one, so the handle has a real address to lock. The trailing
    // () zeroes the array; without LMEM_ZEROINIT its contents are undefined.
    block.bytes.reset(fuFlags & LMEM_ZEROINIT ? new uint8_t[fuBytes ? fuBytes : 1]()
                                              : new uint8_t[fuBytes ? fuBytes : 1]);
    return call.result(blocks().add(std::move(block)));
}

void* WINAPI LocalLock(HLOCAL hMem) {
    trace::Call call("LocalLock", hMem);
    LocalBlock* block = blocks().get(hMem);
    if (!block)
        return call.result(static_cast<void*>(nullptr));
    ++block->locks;
    return call.result(static_cast<void*>(block->bytes.get()));
}

BOOL WINAPI LocalUnlock(HLOCAL hMem) {
    trace::Call call("LocalUnlock", hMem);
    LocalBlock* block = blocks().get(hMem);
    if (!block || block->locks == 0)
        return call.result(BOOL{FALSE});
    // After two locks, the first unlock takes the count from 2 to 1 and returns TRUE, the second
    // returns FALSE.
    --block->locks;
    return call.result(BOOL{block->locks != 0});
}

HLOCAL WINAPI LocalFree(HLOCAL hMem) {
    trace::Call call("LocalFree", hMem);
    // Windows gives back the handle when it cannot free it, 0 when it did.
    return call.result(blocks().remove(hMem) ? HLOCAL{0} : hMem);
}
