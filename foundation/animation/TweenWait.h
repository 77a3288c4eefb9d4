#pragma once

#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/tween/Tweens.h"

namespace QuorVella::Extensions {

// Waits for `tween` to end. A cancelled token kills the tween, so the waiting flow resumes inside
// the cancellation, while its component still exists, and can see the token cancelled there.
Engine::Task<void> WaitForTween(Tweening::Tween tween, Engine::CancellationToken token);

}  // namespace QuorVella::Extensions
