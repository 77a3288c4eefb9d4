#include "foundation/animation/TaskExtensions.h"

#include "platform/engine/async/Delay.h"

#include <cstdint>

namespace QuorVella::Extensions {

Engine::Task<void> TaskExtensions::WaitWhile(std::function<bool()> condition, Engine::CancellationToken token,
                                             int refreshRateInMiliseconds) {
    try {
        while (condition() && !token.IsCancellationRequested()) {
            co_await Engine::Delay(static_cast<int64_t>(refreshRateInMiliseconds), token);
        }
    } catch (...) {
        // A poll is a wait, not a result: whatever ends it, the awaiter simply goes on.
    }
}

}  // namespace QuorVella::Extensions
