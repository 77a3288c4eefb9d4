#pragma once

#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <functional>

namespace QuorVella::Extensions {

class TaskExtensions {
public:
    // Completes when condition returns false or token is cancelled, checking first during the call
    // and then every refreshRateInMiliseconds (the wait ends early on cancellation). Never ends
    // faulted or cancelled: a failure of the condition or of the wait completes it normally.
    static Engine::Task<void> WaitWhile(std::function<bool()> condition, Engine::CancellationToken token,
                                        int refreshRateInMiliseconds);
};

}  // namespace QuorVella::Extensions
