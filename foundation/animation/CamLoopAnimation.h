#pragma once

#include "foundation/animation/CameraAnimation.h"
#include "platform/engine/async/Task.h"

namespace Engine {
class Transform;
}  // namespace Engine

namespace QuorVella {

// A camera move that holds on its target until EndTheAnimation is called (noticed at the next
// 250 ms poll) or the move is cancelled; either way its after action then runs.
class CamLoopAnimation final : public CameraAnimation {
public:
    static constexpr int PollMilliseconds = 250;

    CamLoopAnimation(Engine::Transform* target, float distance);

    Engine::Task<void> AnimateAsync() override;
    void               EndTheAnimation() { _isAnimationOver = true; }
    bool               IsAnimationOver() const { return _isAnimationOver; }

private:
    bool _isAnimationOver = false;
};

}  // namespace QuorVella
