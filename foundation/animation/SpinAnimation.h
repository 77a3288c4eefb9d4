#pragma once

#include "foundation/animation/AnimationCore.h"
#include "platform/tween/Tweener.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace QuorVella {

// Turns its object (local rotation) to TargetRotation, interpolating the Euler values themselves
// so a change of 360 makes a full turn. It always runs on unscaled time, whatever SetUpdate says,
// so it keeps turning while the game is paused.
class SpinAnimation final : public AnimationCore {
    ENGINE_COMPONENT("SpinAnimation")

public:
    void Reflect(Engine::Fields& fields) override;

    // Starts the turn (an earlier one is not stopped); the task ends after `delay` + `time`.
    Engine::Task<void> Animation() override;
    // World rotation := StartRotation, and the turn stops.
    void ResetAnimations() override;

    glm::quat         StartRotation{1.0f, 0.0f, 0.0f, 0.0f};  // world
    glm::vec3         TargetRotation{0.0f};                   // local Euler angles, degrees
    Tweening::Tweener tween;

protected:
    void StopTween() override;
};

}  // namespace QuorVella
