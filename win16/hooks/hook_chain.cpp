/*
 * Keeps the hooks in a vector with the newest at the front, and finds them by procedure for
 * removal or by id for passing a message on.
 */
#include "hooks/hook_chain.h"

#include <algorithm>

namespace win16::hooks {

uint32_t HookChain::install(HOOKPROC proc) {
    // Read before the insertion, which changes the front.
    uint32_t previous = hooks_.empty() ? 0 : hooks_.front().id;
    hooks_.insert(hooks_.begin(), Hook{next_id_, proc});
    // 0 stands for no hook, so the counter skips it when it wraps.
    if (++next_id_ == 0)
        next_id_ = 1;
    return previous;
}

bool HookChain::remove(HOOKPROC proc) {
    auto it =
        std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.proc == proc; });
    if (it == hooks_.end())
        return false;
    hooks_.erase(it);
    return true;
}

HOOKPROC HookChain::find(uint32_t id) const {
    if (id == 0)
        return nullptr;
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; });
    return it == hooks_.end() ? nullptr : it->proc;
}

} // namespace win16::hooks
