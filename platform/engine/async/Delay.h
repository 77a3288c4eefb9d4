#pragma once

#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"

#include <cstdint>

namespace Engine {

// Completes in the first scheduler pass at or after NowMs() + ms (the engine's unscaled clock)
// and resumes its awaiter from inside that pass. ms <= 0 completes at once. A token that is
// already cancelled fails the task at once with TaskCanceledException; cancelling it while the
// delay waits removes the timer and resumes the awaiter inline, inside Cancel(), with
// TaskCanceledException, so a flow unwinds before the object that cancelled it is freed.
Task<void> Delay(int64_t ms, CancellationToken token = {});

// Completes in the next scheduler pass, never in the one running; cancellable as Delay is.
Task<void> NextFrame(CancellationToken token = {});

// The same as NextFrame.
Task<void> Yield(CancellationToken token = {});

}  // namespace Engine
