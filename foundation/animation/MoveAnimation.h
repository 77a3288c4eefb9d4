#pragma once

#include "foundation/animation/AnimationCore.h"
#include "platform/tween/Tweener.h"

#include <glm/vec3.hpp>

namespace QuorVella {

// Moves its object (local position) from startPos to targetPos, on unscaled time when SetUpdate.
class MoveAnimation final : public AnimationCore {
    ENGINE_COMPONENT("MoveAnimation")

public:
    void Reflect(Engine::Fields& fields) override;

    // Starts the move (an earlier one is not stopped); the task ends after `time`, whatever the
    // delay and loops.
    Engine::Task<void> Animation() override;
    // Local position := startPos, and the move stops.
    void ResetAnimations() override;

    glm::vec3         startPos{0.0f};   // local
    glm::vec3         targetPos{0.0f};  // local
    Tweening::Tweener anim;

protected:
    void StopTween() override;
};

}  // namespace QuorVella
