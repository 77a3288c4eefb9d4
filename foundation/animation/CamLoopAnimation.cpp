#include "foundation/animation/CamLoopAnimation.h"

#include "foundation/animation/TaskExtensions.h"

#include <exception>

namespace QuorVella {

CamLoopAnimation::CamLoopAnimation(Engine::Transform* target, float distance)
    : CameraAnimation(target, 0, distance) {}

Engine::Task<void> CamLoopAnimation::AnimateAsync() {
    if (_cts.IsCancellationRequested()) {
        co_return;
    }
    try {
        co_await ShowTargetAsync();
        // The poll never fails: a cancellation just ends it, and the after action still runs.
        co_await Extensions::TaskExtensions::WaitWhile([this] { return !_isAnimationOver; }, _cts.Token(),
                                                       PollMilliseconds);
        if (_afterAnimation) {
            _afterAnimation();
        }
    } catch (...) {
        EndQuietly(std::current_exception());
    }
}

}  // namespace QuorVella
