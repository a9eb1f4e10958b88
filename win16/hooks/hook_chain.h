// The chain of WH_MSGFILTER hooks, newest first.
//
// A hook is known to the program by a 32-bit id, never by its address: the
// value SetWindowsHook returns is the id of the hook that was the head
// before (0 for none), and DefHookProc finds the hook by that id. An id is
// never given out twice, so a removed hook's id finds nothing.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace win16::hooks {

class HookChain {
  public:
    // Puts proc at the head; the id of the hook that was the head, 0 for none.
    uint32_t install(HOOKPROC proc);
    // Removes the newest hook with proc; false when there is none.
    bool remove(HOOKPROC proc);
    // The hook with this id, or null.
    HOOKPROC find(uint32_t id) const;
    // The newest hook, or null.
    HOOKPROC head() const { return hooks_.empty() ? nullptr : hooks_.front().proc; }

  private:
    struct Hook {
        uint32_t id;
        HOOKPROC proc;
    };
    std::vector<Hook> hooks_; // newest first
    uint32_t next_id_ = 1;
};

} // namespace win16::hooks
